#include "platform/host/Host.h"

#include <memory>

#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/EventFile.h"
#include "platform/host/FrameFence.h"
#include "platform/host/OffscreenCapture.h"
#include "platform/host/OffscreenContext.h"
#include "platform/host/StartupChecks.h"
#include "platform/host/WindowContext.h"
#include "platform/host/WindowHost.h"
#include "platform/render/RenderDevice.h"

// Window and headless runs share one start-up and one frame loop; the window only adds its
// events, presenting and pacing. Two loops (one per mode) had drifted apart in their set-up.

namespace platform {
namespace {

// Null for a headless run. Headless runs draw only when a picture is asked for; otherwise there
// is no GL at all.
std::unique_ptr<WindowHost> OpenDisplay(const HostOptions& options, const OffscreenCapture& capture) {
    if (!options.headless && WindowContext::DisplayAvailable()) {
        if (std::unique_ptr<WindowHost> window = WindowHost::Open(options))
            return window;
        Log::Info("[Host] running headless instead");
    }
    if (capture.wanted()) {
        std::string error;
        if (!OffscreenContext::EnsureAttached(error))
            Log::Error(Str("[Host] no offscreen rendering: ", error));
    }
    return nullptr;
}

int RunFrames(const HostOptions& options, Engine& engine, WindowHost* window, OffscreenCapture& capture) {
    const int frames = options.frames >= 0 ? options.frames : (window ? -1 : 600);
    const float headlessFrameTime = options.frameTime.value_or(1.0f / 60.0f);
    FrameFence fence;
    if (window)
        window->TakeFrameSeconds();  // the first frame does not count the time the scene took to load
    int frame = 0;
    for (; frames < 0 || frame < frames; ++frame) {
        float seconds = headlessFrameTime;
        if (window) {
            if (!window->PollEvents(engine))
                break;
            seconds = options.frameTime.value_or(window->TakeFrameSeconds());
        }
        engine.Step(seconds);
        capture.AfterFrame(frame);
        fence.AfterFrame();
        if (window)
            window->EndFrame();
    }
    if (window) {
        Log::Info(Str("[Host] window closed after ", frame, " frames"));
    } else {
        Log::Info(Str("[Host] ran ", frame, " frames of ", headlessFrameTime, " s"));
    }
    return capture.Finish() ? 0 : 1;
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
    if (!StartupChecks::Pass(options))
        return 2;
    OffscreenCapture capture(options);
    std::unique_ptr<WindowHost> window = OpenDisplay(options, capture);
    if (!window && capture.wanted() && !RenderDevice::hasContext()) {
        Log::Error("[Host] cannot start: a screenshot was asked for but there is no offscreen rendering");
        return 2;
    }
    int status = 2;
    {
        Engine engine(EngineOptions{options.seed, options.width, options.height});
        if (!options.resources.empty())
            Resources::SetRoot(options.resources);
        if (hooks.registerTypes)
            hooks.registerTypes();
        if (!LoadScene(options.scene, engine.scene())) {
            Log::Error(Str("[Host] cannot start: scene '", options.scene, "' did not load"));
        } else {
            Log::Info(Str("[Host] scene '", options.scene, "' loaded", window ? " in a window" : ""));
            status = RunFrames(options, engine, window.get(), capture);
        }
    }
    return status;
}

}  // namespace platform
