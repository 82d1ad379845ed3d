#pragma once
// The window mode of the executable: an SDL2 window, frames paced to the application's target
// frame rate, focus loss and minimise reported as pause and resume.

#include <functional>

#include "platform/host/CommandLine.h"
#include "platform/host/Host.h"

namespace platform {

class WindowHost {
public:
    // Runs until the window closes or `options.frames` frames have run. Exit status as Host::Run;
    // -1 when no window could be opened (the caller falls back to headless).
    static int Run(const HostOptions& options, const HostHooks& hooks);
    // Sees every SDL event (as a `const SDL_Event*`) before the host handles it: the input module's
    // hook for pointer and touch events.
    static void SetEventListener(std::function<void(const void* sdlEvent)> listener);
};

}  // namespace platform
