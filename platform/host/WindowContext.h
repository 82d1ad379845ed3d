#pragma once
// An SDL2 window with a GLES 3.0 context: portrait by default, resizable, high-DPI aware.

#include <functional>
#include <memory>
#include <string>

#include "platform/render/GraphicsContext.h"

namespace platform {

class WindowContext {
public:
    // True when the environment names a display server (it may still not answer).
    static bool DisplayNamed();
    // Settings of the process that the video start-up reads; call on the main thread before any
    // other thread starts (it may change the environment).
    static void PrepareProcess();
    // Starts SDL's video subsystem; false with `error` when no display server answers.
    static bool StartVideo(std::string& error);
    // A window of about `width` x `height` (shrunk to fit the display, aspect kept), or null
    // with `error` set. The context is
    // current on no thread when returned: the thread that draws with it makes it current.
    static std::unique_ptr<GraphicsContext> Create(const std::string& title, int width, int height,
                                                   std::string& error);
};

}  // namespace platform
