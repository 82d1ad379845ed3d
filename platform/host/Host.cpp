#include "platform/host/Host.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/host/DriverPreload.h"
#include "platform/host/EventFile.h"
#include "platform/host/FrameFence.h"
#include "platform/host/FrameStats.h"
#include "platform/host/OffscreenCapture.h"
#include "platform/host/OffscreenContext.h"
#include "platform/host/PresentFloor.h"
#include "platform/host/StartupChecks.h"
#include "platform/host/WindowContext.h"
#include "platform/host/WindowHost.h"
#include "platform/host/WindowOpening.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedPointerSource.h"
#include "platform/input/SdlPointerSource.h"
#include "platform/render/ProgramCache.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderModule.h"

// Window and headless runs share one start-up and one frame loop; the window only adds its
// events, presenting and pacing. Two loops (one per mode) had drifted apart in their set-up.

namespace platform {
namespace {

// Empty frames timed for the floor of --stats.
constexpr int kFloorFrames = 60;

std::string Milliseconds(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%.1f ms", seconds * 1000.0);
    return buf;
}

// Wall-clock figures go into the start-up lines only with --stats: every other line of a run
// depends on the seed and the input alone, so two runs give the same event file (a replay).
std::string Timed(const HostOptions& options, const std::string& text) {
    return options.stats ? text : std::string();
}

void LogContextReady(const HostOptions& options, bool window, const StartupPhases& phases) {
    Log::Info(Str("[Host] GL context (", window ? "window" : "offscreen", ") ready",
                  Timed(options, " in " + Milliseconds(phases.contextSeconds))));
}

// Headless runs draw only when a picture is asked for; otherwise there is no GL at all. False
// (logged) when a picture was asked for and cannot be drawn.
bool AttachOffscreen(const HostOptions& options, const OffscreenCapture& capture, StartupPhases& phases) {
    if (!capture.wanted())
        return true;
    const double mark = FrameStats::SecondsSinceStart();
    std::string error;
    if (!OffscreenContext::EnsureAttached(error))
        Log::Error(Str("[Host] no offscreen rendering: ", error));
    if (!RenderDevice::hasContext()) {
        Log::Error("[Host] cannot start: a screenshot was asked for but there is no offscreen rendering");
        return false;
    }
    phases.contextSeconds = FrameStats::SecondsSinceStart() - mark;
    LogContextReady(options, false, phases);
    return true;
}

// -1: until the window closes.
int FramesToRun(const HostOptions& options, const WindowHost* window) {
    return options.frames >= 0 ? options.frames : (window ? -1 : 600);
}

int RunFrames(const HostOptions& options, Engine& engine, WindowHost* window, OffscreenCapture& capture,
              FrameStats& stats) {
    const int frames = FramesToRun(options, window);
    const float headlessFrameTime = options.frameTime.value_or(1.0f / 60.0f);
    FrameFence fence;
    stats.Begin(engine);
    if (window)
        window->TakeFrameSeconds();  // the first frame does not count the time the scene took to load
    int frame = 0;
    for (; frames < 0 || frame < frames; ++frame) {
        stats.BeginFrame(!window);
        float seconds = headlessFrameTime;
        if (window) {
            if (!window->PollEvents(engine))
                break;
            seconds = options.frameTime.value_or(window->TakeFrameSeconds());
        }
        engine.Step(seconds);
        if (stats.enabled() && capture.wanted()) {
            const double captureStart = FrameStats::SecondsSinceStart();
            capture.AfterFrame(frame);
            stats.ExcludeFromFrame(FrameStats::SecondsSinceStart() - captureStart);
        } else {
            capture.AfterFrame(frame);
        }
        fence.AfterFrame();
        if (window)
            window->Present();
        stats.EndFrame(engine);
        if (frame == 0)
            Log::Info(
                Str("[Host] first frame done",
                    Timed(options, Str(" ", Milliseconds(stats.firstFrameDoneSeconds()), " after start"))));
        if (Application::quitRequested()) {
            ++frame;
            Log::Info("[Host] the game asked to quit");
            break;
        }
        if (window && !options.uncapped)
            window->Pace();
    }
    if (window) {
        Log::Info(Str("[Host] window closed after ", frame, " frames"));
    } else {
        Log::Info(Str("[Host] ran ", frame, " frames of ", headlessFrameTime, " s"));
    }
    return capture.Finish() ? 0 : 1;
}

// The summary of --stats, once the frames are done: the floor first (it draws), then the lines.
void ReportStats(const HostOptions& options, WindowHost* window, FrameStats& stats) {
    if (std::optional<double> floor = PresentFloor::Measure(window, kFloorFrames))
        stats.SetFloor(*floor);
    const std::string mode = window
                                 ? (options.uncapped ? "window, uncapped" : "window")
                                 : (RenderDevice::hasContext() ? "headless, offscreen" : "headless, no GL");
    std::fputs(stats.Summary(Str(options.scene, " (", mode, ")")).c_str(), stdout);
    std::fflush(stdout);
    stats.WriteSummaryEvent();
}

}  // namespace

int Host::Run(const HostOptions& options, const HostHooks& hooks) {
    // The event file opens first, so that every later refusal is in it as well.
    EventFile events;
    if (!options.eventsFile.empty()) {
        std::string error;
        if (!events.Open(options.eventsFile, error)) {
            Log::Error(
                Str("[Host] cannot start: event file '", options.eventsFile, "' cannot be written: ", error));
            return 2;
        }
    }
    if (!StartupChecks::Pass(options, static_cast<bool>(hooks.startAutoplay)))
        return 2;
    std::unique_ptr<ScriptedPointerSource> script;
    if (!options.inputScript.empty()) {
        std::string error;
        script = ScriptedPointerSource::Load(options.inputScript, error);
        if (!script) {
            Log::Error(Str("[Host] cannot start: --input ", error));
            return 2;
        }
    }
    ProgramCache::SetFolder(options.shaderCache ? ProgramCache::UserFolder() : std::string());
    OffscreenCapture capture(options);
    if (capture.watchesEvents())
        events.Tap([&capture](std::string_view line) { capture.OnEventLine(line); });
    StartupPhases phases;
    // A window opens beside the engine's set-up and the scene's load, which need no GL; headless
    // runs attach their offscreen context first, as loading never waits for it there. The GL
    // driver loads beside the window's first steps, and the engine and the scene wait for it.
    std::optional<DriverPreload> driver;
    std::optional<WindowOpening> opening;
    if (!options.headless && WindowContext::DisplayNamed()) {
        const bool overlapped = WindowOpening::threadsAvailable();
        opening.emplace(WindowHost::Opener(options), overlapped);
        if (overlapped)
            driver.emplace();
    }
    std::unique_ptr<WindowHost> window;
    if (!opening && !AttachOffscreen(options, capture, phases))
        return 2;
    std::optional<FrameStats> stats;
    int status = 2;
    {
        if (driver) {
            driver->Wait();
            if (driver->loaded())
                Log::Info(
                    Str("[Host] GL driver loaded beside the window's opening",
                        Timed(options, Str(" in ", Milliseconds(driver->seconds()), ", ",
                                           Milliseconds(FrameStats::SecondsSinceStart()), " after start"))));
        }
        double mark = FrameStats::SecondsSinceStart();
        const double engineFrom = mark;
        Engine engine(EngineOptions{options.seed, options.width, options.height});
        if (options.fixedStep)
            Time::fixedDeltaTime(*options.fixedStep);
        if (!options.resources.empty())
            Resources::SetRoot(options.resources);
        if (hooks.registerTypes)
            hooks.registerTypes();
        phases.engineSeconds = FrameStats::SecondsSinceStart() - mark;
        mark = FrameStats::SecondsSinceStart();
        const bool loaded = LoadScene(options.scene, engine.scene());
        phases.sceneSeconds = FrameStats::SecondsSinceStart() - mark;
        if (opening) {
            WindowOpening::Result opened = opening->Take();
            driver.reset();  // the window's GL has the driver now (or failed)
            const double openSeconds = opened.seconds;
            const bool displayAnswered = opened.displayAnswered;
            window = WindowHost::Attach(std::move(opened));
            if (window) {
                phases.contextSeconds = openSeconds;
                LogContextReady(options, true, phases);
            } else {
                if (displayAnswered)
                    Log::Info("[Host] running headless instead");
                if (!AttachOffscreen(options, capture, phases))
                    return 2;
            }
        }
        if (InputModule* input = engine.scene().GetModule<InputModule>()) {
            if (window)
                input->AddSource(std::make_unique<SdlPointerSource>());
            input->AddSource(std::move(script));
        }
        stats.emplace(options.stats, FramesToRun(options, window.get()));
        if (!loaded) {
            Log::Error(Str("[Host] cannot start: scene '", options.scene, "' did not load"));
        } else {
            Log::Info(
                Str("[Host] scene '", options.scene, "' loaded", window ? " in a window" : "",
                    Timed(options, Str(" (", Milliseconds(phases.sceneSeconds),
                                       "; engine and types before it ", Milliseconds(phases.engineSeconds),
                                       ", from ", Milliseconds(engineFrom), " after start)"))));
            RenderModule* render = engine.scene().GetModule<RenderModule>();
            if (render && RenderDevice::hasContext()) {
                mark = FrameStats::SecondsSinceStart();
                phases.shaders = render->PrepareShaders();
                phases.shadersSeconds = FrameStats::SecondsSinceStart() - mark;
                Log::Info(Str("[Host] shaders prepared",
                              Timed(options, " in " + Milliseconds(phases.shadersSeconds)), " (",
                              phases.shaders, " in the scene; programs ", ProgramCache::counters().loaded,
                              " from the cache, ", ProgramCache::counters().compiled, " compiled)"));
            }
            if (options.autoplay)
                hooks.startAutoplay(engine.scene());
            stats->SetStartup(phases);
            status = RunFrames(options, engine, window.get(), capture, *stats);
        }
    }
    if (options.stats && status != 2)
        ReportStats(options, window.get(), *stats);
    return status;
}

}  // namespace platform
