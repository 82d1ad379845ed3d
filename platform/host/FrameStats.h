#pragma once
// The numbers behind --stats: how long start-up took to the first frame, each frame's time,
// physics steps, draw calls and triangles, and the process's peak memory. The frame loop marks
// each frame's start and end; with --stats each frame also becomes a "frame" record of the event
// stream and the run ends with a summary (standard output) and a "stats" record.
//
// A frame's time runs from its start to the end of presenting it, without the window's pacing
// wait and without writing screenshots: what the frame costs, also in a capped window.
//
// Without --stats nothing is timed or counted: a frame reads no clock (a headless frame of a
// small scene costs a few microseconds, of which each clock read is a visible share).

#include <string>

#include "platform/host/FrameTimes.h"

namespace platform {

class Engine;

// Start-up phases in seconds; negative for a phase the run did not have (no GL context).
struct StartupPhases {
    double contextSeconds = -1;
    double engineSeconds = 0;  // making the engine and registering the types
    double sceneSeconds = 0;
    double shadersSeconds = -1;
    int shaders = 0;
};

class FrameStats {
public:
    // `enabled`: --stats. `expectedFrames`: the run's frame count, or -1 when it runs until the
    // window closes; it sizes the frame-time storage (at most 65536 frames are held).
    FrameStats(bool enabled, int expectedFrames);

    // Seconds on a steady clock since the process's static initialisation (about its launch).
    static double SecondsSinceStart();

    bool enabled() const { return _enabled; }
    void SetStartup(const StartupPhases& phases) { _startup = phases; }

    // Reads the engine's counters as they stand before the first frame; with --stats it also
    // has the physics steps timed.
    void Begin(Engine& engine);
    // `afterLastFrame`: nothing happens between the end of the last frame and this one (a
    // headless run), so this frame starts when that one ended, without a clock read.
    void BeginFrame(bool afterLastFrame = false);
    // Time inside the frame that is not the frame's own (screenshots).
    void ExcludeFromFrame(double seconds) { _excluded += seconds; }
    // Takes the frame's time and counters; with --stats writes its "frame" record.
    void EndFrame(Engine& engine);
    // Seconds from the start of the process to the end of the first frame; negative before it.
    double firstFrameDoneSeconds() const { return _firstFrameDone; }

    // The median cost of an empty frame (clear, wait, present), when it was measured.
    void SetFloor(double seconds) { _floorSeconds = seconds; }

    // The summary lines printed at exit, `run` naming the run in the header.
    std::string Summary(const std::string& run) const;
    // The summary as one "stats" record of the event stream.
    void WriteSummaryEvent() const;

    // Peak resident memory of the process so far, in KiB (0 where the system does not say).
    static long PeakMemoryKilobytes();

private:
    struct Counters {
        long long physicsSteps = 0;
        double physicsSeconds = 0;
        long long drawCalls = 0;
        long long triangles = 0;
    };
    static Counters Read(Engine& engine);

    bool _enabled;
    FrameTimes _times;
    StartupPhases _startup;
    Counters _start;  // the counters before the first frame
    Counters _last;   // after the latest frame
    long long _maxStepsInFrame = 0;
    long long _maxDrawCallsInFrame = 0;
    long long _maxTrianglesInFrame = 0;
    double _frameStart = 0;
    double _lastFrameEnd = -1;  // negative before the first frame ends
    double _excluded = 0;
    double _firstFrameDone = -1;
    double _floorSeconds = -1;
};

}  // namespace platform
