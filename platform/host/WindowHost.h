#pragma once
// The window side of a run: an SDL2 window attached to the render device, its events (focus
// loss and minimise reported to the engine as pause and resume), presenting each frame and
// pacing frames to the application's target frame rate (unless --uncapped). Start-up and the
// frame loop are the host's (Host.cpp), shared with headless runs.

#include <functional>
#include <memory>

#include "platform/host/CommandLine.h"
#include "platform/host/WindowOpening.h"

namespace platform {

class Engine;

class WindowHost {
public:
    // What opens the window (on the calling thread or a start-up thread: it touches neither the
    // engine nor the render device). Call on the main thread: it prepares the process first.
    static WindowOpening::Opener Opener(const HostOptions& options);
    // Attaches the opened window to the render device; null when it did not open (the error
    // logged, unless no display server answered), and the caller runs headless instead.
    static std::unique_ptr<WindowHost> Attach(WindowOpening::Result opened);
    // Detaches the window from the render device and closes it.
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Handles the events that arrived since the last frame; false once the window was closed.
    bool PollEvents(Engine& engine);
    // Wall-clock seconds since the previous call (the first call: since Open).
    float TakeFrameSeconds();
    // Shows the frame (unless minimised).
    void Present();
    // Sleeps out the rest of the frame's time budget (the application's target frame rate).
    void Pace();

    // Sees every SDL event (as a `const SDL_Event*`) before the host handles it: the input module's
    // hook for pointer and touch events.
    static void SetEventListener(std::function<void(const void* sdlEvent)> listener);

private:
    WindowHost();

    unsigned long long _last = 0;        // performance counter at the previous frame
    unsigned long long _frameStart = 0;  // performance counter when the frame began
    bool _minimised = false;
};

}  // namespace platform
