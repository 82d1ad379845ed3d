/*
 * Measures each frame's time and work, and reports them per frame and as a summary of the run.
 * Begin takes a baseline of the modules' running totals; each BeginFrame and EndFrame pair then
 * times a frame and subtracts the previous totals from the current ones. Summary and
 * WriteSummaryEvent work from the first and last readings, as text and as an event. Negative times
 * stand for phases that did not happen.
 */
#include "platform/host/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/EventLog.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderModule.h"

// The counters are read as running totals from the modules and differenced per frame, rather
// than reset by the host each frame: the modules then need no notion of a host frame, and a
// camera drawn outside the render phase still counts towards the frame it happened in.

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
// Set during static initialisation, so start-up time counts from there and not from the making of
// a FrameStats.
const Clock::time_point kProcessStart = Clock::now();

// Frames held for the median and p95: 18 minutes at 60 fps.
constexpr int kMaxHeldFrames = 65536;

std::string Fixed(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%.*f", decimals, value);
    return buf;
}

std::string Ms(double seconds) {
    return Fixed(seconds * 1000.0, 3) + " ms";
}

// Milliseconds, or -1 for a phase the run did not have.
double MsOrNone(double seconds) {
    return seconds < 0 ? -1.0 : seconds * 1000.0;
}

// A run that ended before its first frame gives 0 instead of a division by zero.
double PerFrame(long long total, long long frames) {
    return frames > 0 ? static_cast<double>(total) / static_cast<double>(frames) : 0.0;
}

}  // namespace

// Sizes the store of frame times: nothing when disabled, the expected count when known, and the
// cap when the count is negative (no limit) or larger. 600 expected frames give 600 places, 100000
// give 65536.
FrameStats::FrameStats(bool enabled, int expectedFrames)
    : _enabled(enabled),
      _times(enabled ? static_cast<std::size_t>(expectedFrames >= 0 ? std::min(expectedFrames, kMaxHeldFrames)
                                                                    : kMaxHeldFrames)
                     : 0) {}

double FrameStats::SecondsSinceStart() {
    return std::chrono::duration<double>(Clock::now() - kProcessStart).count();
}

// A high-water mark for the whole process, so it never falls from one frame to the next. Returns 0
// when the system call fails.
long FrameStats::PeakMemoryKilobytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    return usage.ru_maxrss;  // KiB on Linux
}

// The totals run from before the host's first frame, so only the difference between two readings
// describes a frame or a run.
FrameStats::Counters FrameStats::Read(Engine& engine) {
    Counters c;
    if (const PhysicsWorld* physics = engine.scene().GetModule<PhysicsWorld>()) {
        c.physicsSteps = physics->stepCount();
        c.physicsSeconds = physics->stepSeconds();
    }
    if (const RenderModule* render = engine.scene().GetModule<RenderModule>()) {
        c.drawCalls = render->drawCallCount();
        c.triangles = render->triangleCount();
    }
    return c;
}

// Call before the first frame: work done earlier, such as steps or draws during loading, is then
// left out of the run's totals. Step timing is switched on or off before the baseline is read.
void FrameStats::Begin(Engine& engine) {
    if (PhysicsWorld* physics = engine.scene().GetModule<PhysicsWorld>())
        physics->TimeSteps(_enabled);
    _start = Read(engine);
    _last = _start;
}

void FrameStats::BeginFrame(bool afterLastFrame) {
    if (!_enabled)
        return;
    // With afterLastFrame the frame starts where the previous one ended, so time spent between the
    // two is counted. Before any frame has ended there is no such point, and the current time is
    // used.
    _frameStart = afterLastFrame && _lastFrameEnd >= 0 ? _lastFrameEnd : SecondsSinceStart();
    // Cleared for each frame, so time left out of one does not shorten the next.
    _excluded = 0;
}

void FrameStats::EndFrame(Engine& engine) {
    if (!_enabled)
        return;
    const double now = SecondsSinceStart();
    // Taken before the event below is written, so with afterLastFrame the cost of writing it falls
    // into the next frame.
    _lastFrameEnd = now;
    // A frame begun at 2.000 s and ended at 2.020 s with 0.004 s excluded counts as 16 ms. The
    // floor of 0 keeps a larger exclusion from giving a negative time.
    const double seconds = std::max(0.0, now - _frameStart - _excluded);
    // Set once, by the first frame to end, and measured from process start, so it includes all of
    // start-up.
    if (_firstFrameDone < 0)
        _firstFrameDone = now - _excluded;
    _times.Add(seconds);
    const Counters c = Read(engine);
    // If the draw total was 120 after the previous frame and is 150 now, this frame made 30 draw
    // calls; steps and triangles work the same way.
    const long long steps = c.physicsSteps - _last.physicsSteps;
    const long long draws = c.drawCalls - _last.drawCalls;
    const long long triangles = c.triangles - _last.triangles;
    _maxStepsInFrame = std::max(_maxStepsInFrame, steps);
    _maxDrawCallsInFrame = std::max(_maxDrawCallsInFrame, draws);
    _maxTrianglesInFrame = std::max(_maxTrianglesInFrame, triangles);
    if (_enabled && EventLog::IsOpen()) {
        EventLog::Write("frame", {{"ms", seconds * 1000.0},
                                  {"physicsSteps", steps},
                                  {"physicsMs", (c.physicsSeconds - _last.physicsSeconds) * 1000.0},
                                  {"drawCalls", draws},
                                  {"triangles", triangles},
                                  {"peakMemoryKB", static_cast<long long>(PeakMemoryKilobytes())}});
    }
    // Has to follow the event above, which still needs the old physics time for its difference.
    _last = c;
}

// Uses the reading from the last EndFrame instead of taking a new one, so work done after that
// frame is not counted, and no engine is needed here.
std::string FrameStats::Summary(const std::string& run) const {
    const FrameTimesSummary t = _times.Summarize();
    const long long steps = _last.physicsSteps - _start.physicsSteps;
    const double physicsSeconds = _last.physicsSeconds - _start.physicsSeconds;
    const long long draws = _last.drawCalls - _start.drawCalls;
    const long long triangles = _last.triangles - _start.triangles;
    std::string s = "stats: " + run + "\n";
    s += "  frames: " + std::to_string(t.count) + "\n";
    s += "  start-up to first frame: ";
    if (_firstFrameDone < 0) {
        s += "no frame\n";
    } else {
        s += Ms(_firstFrameDone) + " (";
        s +=
            "GL context " + (_startup.contextSeconds < 0 ? std::string("none") : Ms(_startup.contextSeconds));
        s += ", engine and types " + Ms(_startup.engineSeconds);
        s += ", scene load " + Ms(_startup.sceneSeconds);
        s += ", shaders " + (_startup.shadersSeconds < 0
                                 ? std::string("none")
                                 : Ms(_startup.shadersSeconds) + " for " + std::to_string(_startup.shaders));
        s += ")\n";
    }
    s += "  frame time: median " + Ms(t.medianSeconds) + ", p95 " + Ms(t.p95Seconds) + ", max " +
         Ms(t.maxSeconds);
    // When more frames ran than the store holds, the line says how many of them the median and p95
    // cover.
    if (static_cast<long long>(t.held) < t.count)
        s += " (median and p95 of the last " + std::to_string(t.held) + " frames)";
    s += "\n";
    s += "  floor (clear + present): ";
    if (_floorSeconds < 0) {
        s += "not measured (no GL context)\n";
    } else {
        s += "median " + Ms(_floorSeconds);
        // Skipped for a floor of 0, which cannot be divided by. A median of 8 ms over a floor of 2
        // ms prints 4.00.
        if (_floorSeconds > 0 && t.count > 0)
            s += ", frame median / floor " + Fixed(t.medianSeconds / _floorSeconds, 2);
        s += "\n";
    }
    // The time per step is in microseconds: 0.012 s over 600 steps prints 20.0. A run without
    // steps prints 0.0.
    s += "  physics steps: " + std::to_string(steps) + " (max " + std::to_string(_maxStepsInFrame) +
         " a frame), " + Ms(physicsSeconds) + ", " +
         Fixed(steps > 0 ? physicsSeconds * 1e6 / static_cast<double>(steps) : 0.0, 1) + " us a step\n";
    s += "  draw calls: " + std::to_string(draws) + ", " + Fixed(PerFrame(draws, t.count), 1) +
         " a frame (max " + std::to_string(_maxDrawCallsInFrame) + ")\n";
    s += "  triangles: " + std::to_string(triangles) + ", " + Fixed(PerFrame(triangles, t.count), 1) +
         " a frame (max " + std::to_string(_maxTrianglesInFrame) + ")\n";
    s += "  peak memory: " + Fixed(static_cast<double>(PeakMemoryKilobytes()) / 1024.0, 1) + " MiB\n";
    return s;
}

// Must run while the event stream is still open; otherwise it does nothing. It carries the same
// differences as Summary, but as unrounded numbers, with -1 where the text says none, no frame or
// not measured.
void FrameStats::WriteSummaryEvent() const {
    if (!EventLog::IsOpen())
        return;
    const FrameTimesSummary t = _times.Summarize();
    EventLog::Write("stats", {{"frames", t.count},
                              {"startupMs", MsOrNone(_firstFrameDone)},
                              {"contextMs", MsOrNone(_startup.contextSeconds)},
                              {"engineMs", _startup.engineSeconds * 1000.0},
                              {"sceneLoadMs", _startup.sceneSeconds * 1000.0},
                              {"shadersMs", MsOrNone(_startup.shadersSeconds)},
                              {"shaders", _startup.shaders},
                              {"frameMedianMs", t.medianSeconds * 1000.0},
                              {"frameP95Ms", t.p95Seconds * 1000.0},
                              {"frameMaxMs", t.maxSeconds * 1000.0},
                              {"floorMs", MsOrNone(_floorSeconds)},
                              {"physicsSteps", _last.physicsSteps - _start.physicsSteps},
                              {"physicsMs", (_last.physicsSeconds - _start.physicsSeconds) * 1000.0},
                              {"drawCalls", _last.drawCalls - _start.drawCalls},
                              {"triangles", _last.triangles - _start.triangles},
                              {"peakMemoryKB", static_cast<long long>(PeakMemoryKilobytes())}});
}

}  // namespace platform
