#include "platform/host/Host.h"

#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

int Host::Run(const HostOptions& options, const HostHooks& hooks) {
    // The window mode arrives with the window backend; until then every run is headless.
    return RunHeadless(options, hooks);
}

int Host::RunHeadless(const HostOptions& options, const HostHooks& hooks) {
    Engine engine(EngineOptions{options.seed, options.width, options.height});
    if (!options.resources.empty()) Resources::SetRoot(options.resources);
    if (hooks.registerTypes) hooks.registerTypes();
    if (!LoadScene(options.scene, engine.scene())) {
        Log::Error(Str("[Host] cannot start: scene '", options.scene, "' did not load"));
        return 2;
    }
    Log::Info(Str("[Host] scene '", options.scene, "' loaded"));
    const int frames = options.frames >= 0 ? options.frames : 600;
    const float frameTime = options.frameTime.value_or(1.0f / 60.0f);
    for (int i = 0; i < frames; ++i) engine.Step(frameTime);
    Log::Info(Str("[Host] ran ", frames, " frames of ", frameTime, " s"));
    return 0;
}

}  // namespace platform
