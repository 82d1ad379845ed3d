#include "platform/host/Host.h"

#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/OffscreenCapture.h"
#include "platform/host/OffscreenContext.h"
#include "platform/host/WindowContext.h"
#include "platform/host/WindowHost.h"

namespace platform {

int Host::Run(const HostOptions& options, const HostHooks& hooks) {
    if (!options.headless && WindowContext::DisplayAvailable()) {
        int status = WindowHost::Run(options, hooks);
        if (status >= 0)
            return status;
        Log::Info("[Host] running headless instead");
    }
    return RunHeadless(options, hooks);
}

int Host::RunHeadless(const HostOptions& options, const HostHooks& hooks) {
    // Headless runs draw only when a picture is asked for; otherwise there is no GL at all.
    OffscreenCapture capture(options);
    if (capture.wanted()) {
        std::string error;
        if (!OffscreenContext::EnsureAttached(error))
            Log::Error(Str("[Host] no offscreen rendering: ", error));
    }
    Engine engine(EngineOptions{options.seed, options.width, options.height});
    if (!options.resources.empty())
        Resources::SetRoot(options.resources);
    if (hooks.registerTypes)
        hooks.registerTypes();
    if (!LoadScene(options.scene, engine.scene())) {
        Log::Error(Str("[Host] cannot start: scene '", options.scene, "' did not load"));
        return 2;
    }
    Log::Info(Str("[Host] scene '", options.scene, "' loaded"));
    const int frames = options.frames >= 0 ? options.frames : 600;
    const float frameTime = options.frameTime.value_or(1.0f / 60.0f);
    for (int i = 0; i < frames; ++i) {
        engine.Step(frameTime);
        capture.AfterFrame(i);
    }
    Log::Info(Str("[Host] ran ", frames, " frames of ", frameTime, " s"));
    return capture.Finish() ? 0 : 1;
}

}  // namespace platform
