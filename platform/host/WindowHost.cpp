/*
 * Carries a windowed run from the opener through to the video subsystem's shutdown. The closure
 * from Opener yields a Result, and Attach moves its context into the render device and only then
 * constructs the host, so SDL's function table is already loaded whenever a WindowHost exists. In
 * a frame, TakeFrameSeconds stamps the start that Pace later measures from, so it has to run
 * before Pace.
 */
#include "platform/host/WindowHost.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/SdlLibrary.h"
#include "platform/host/WindowContext.h"
#include "platform/render/RenderDevice.h"

namespace platform {
namespace {
std::function<void(const void*)>& Listener() {
    // Allocated once and never freed, so no static destructor runs on it at exit; it stays empty
    // until SetEventListener fills it.
    static auto* l = new std::function<void(const void*)>();
    return *l;
}
}  // namespace

void WindowHost::SetEventListener(std::function<void(const void* sdlEvent)> listener) {
    Listener() = std::move(listener);
}

WindowHost::WindowHost() : _last(SdlLibrary::Get().GetPerformanceCounter()), _frameStart(_last) {}

WindowOpening::Opener WindowHost::Opener(const HostOptions& options) {
    // Runs here rather than inside the closure, because it may change the environment and the
    // closure may run on a start-up thread.
    WindowContext::PrepareProcess();
    const int width = options.width, height = options.height;
    return [width, height] {
        WindowOpening::Result result;
        // A library that cannot be loaded is reported (the display may well answer); a display
        // that does not answer is a quiet headless run.
        if (!SdlLibrary::Load(result.error))
            return result;
        if (!WindowContext::StartVideo(result.error)) {
            result.displayAnswered = false;
            return result;
        }
        result.context = WindowContext::Create("Shadow Gates", width, height, result.error);
        return result;
    };
}

std::unique_ptr<WindowHost> WindowHost::Attach(WindowOpening::Result opened) {
    if (!opened.context) {
        if (opened.displayAnswered)
            Log::Error(Str("[Host] no window: ", opened.error));
        return nullptr;
    }
    RenderDevice::Attach(std::move(opened.context));
    return std::unique_ptr<WindowHost>(new WindowHost());
}

WindowHost::~WindowHost() {
    // Must come before the video subsystem quits: closing the context and its window still calls
    // SDL.
    RenderDevice::Detach();
    SdlLibrary::Get().QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowHost::PollEvents(Engine& engine) {
    bool running = true;
    SDL_Event ev;
    while (SdlLibrary::Get().PollEvent(&ev)) {
        if (Listener())
            Listener()(&ev);
        // A quit does not end the loop: the remaining events are still drained and handled, and
        // false is returned afterwards.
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
                _minimised = true;
                engine.SetPaused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                _minimised = false;
                engine.SetPaused(false);
                break;
            default:
                break;
        }
    }
    return running;
}

float WindowHost::TakeFrameSeconds() {
    const Uint64 now = SdlLibrary::Get().GetPerformanceCounter();
    // Ticks are subtracted as integers before the conversion, since a large counter value in a
    // float would lose the small difference.
    const float seconds =
        static_cast<float>(now - _last) / static_cast<float>(SdlLibrary::Get().GetPerformanceFrequency());
    _last = now;
    _frameStart = now;
    return seconds;
}

void WindowHost::Present() {
    if (!_minimised)
        RenderDevice::Present();
}

void WindowHost::Pace() {
    // Pace to the target frame rate (the platform default, 60, when unset).
    const int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
    const double budget = 1.0 / fps;
    const double spent = static_cast<double>(SdlLibrary::Get().GetPerformanceCounter() - _frameStart) /
                         static_cast<double>(SdlLibrary::Get().GetPerformanceFrequency());
    if (spent < budget)
        SdlLibrary::Get().Delay(static_cast<Uint32>((budget - spent) * 1000.0));
}

}  // namespace platform
