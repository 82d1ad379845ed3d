#include "platform/host/WindowHost.h"

#include <SDL2/SDL.h>

#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/OffscreenCapture.h"
#include "platform/host/WindowContext.h"
#include "platform/render/RenderDevice.h"

namespace platform {
namespace {
std::function<void(const void*)>& Listener() {
    static auto* l = new std::function<void(const void*)>();
    return *l;
}
}  // namespace

void WindowHost::SetEventListener(std::function<void(const void* sdlEvent)> listener) {
    Listener() = std::move(listener);
}

int WindowHost::Run(const HostOptions& options, const HostHooks& hooks) {
    std::string error;
    std::unique_ptr<GraphicsContext> context =
        WindowContext::Create("Shadow Gates", options.width, options.height, error);
    if (!context) {
        Log::Error(Str("[Host] no window: ", error));
        return -1;
    }
    RenderDevice::Attach(std::move(context));
    int status = 0;
    {
        Engine engine(EngineOptions{options.seed, options.width, options.height});
        if (!options.resources.empty())
            Resources::SetRoot(options.resources);
        if (hooks.registerTypes)
            hooks.registerTypes();
        if (!LoadScene(options.scene, engine.scene())) {
            Log::Error(Str("[Host] cannot start: scene '", options.scene, "' did not load"));
            status = 2;
        } else {
            Log::Info(Str("[Host] scene '", options.scene, "' loaded in a window"));
            OffscreenCapture capture(options);
            const Uint64 freq = SDL_GetPerformanceFrequency();
            Uint64 last = SDL_GetPerformanceCounter();
            bool running = true, minimised = false;
            int frame = 0;
            while (running && (options.frames < 0 || frame < options.frames)) {
                SDL_Event ev;
                while (SDL_PollEvent(&ev)) {
                    if (Listener())
                        Listener()(&ev);
                    if (ev.type == SDL_QUIT)
                        running = false;
                    if (ev.type != SDL_WINDOWEVENT)
                        continue;
                    switch (ev.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            engine.SetPaused(true);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            engine.SetPaused(false);
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            minimised = true;
                            engine.SetPaused(true);
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                            minimised = false;
                            engine.SetPaused(false);
                            break;
                        default:
                            break;
                    }
                }
                if (!running)
                    break;
                Uint64 now = SDL_GetPerformanceCounter();
                float real = static_cast<float>(now - last) / static_cast<float>(freq);
                last = now;
                engine.Step(options.frameTime.value_or(real));
                capture.AfterFrame(frame);
                if (!minimised)
                    RenderDevice::Present();
                ++frame;
                // Pace to the target frame rate (the platform default, 60, when unset).
                int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
                double budget = 1.0 / fps;
                double spent =
                    static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
                if (spent < budget)
                    SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
            }
            if (!capture.Finish())
                status = 1;
            Log::Info(Str("[Host] window closed after ", frame, " frames"));
        }
    }
    RenderDevice::Detach();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return status;
}

}  // namespace platform
