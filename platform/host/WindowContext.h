#pragma once
// An SDL2 window with a GLES 3.0 context: portrait by default, resizable, high-DPI aware.

#include <functional>
#include <memory>
#include <string>

#include "platform/render/GraphicsContext.h"

namespace platform {

class WindowContext {
public:
    // True when a display server answers (SDL's video subsystem starts).
    static bool DisplayAvailable();
    // A window of about `width` x `height` (shrunk to fit the display, aspect kept), or null
    // with `error` set.
    static std::unique_ptr<GraphicsContext> Create(const std::string& title, int width, int height,
                                                   std::string& error);
};

}  // namespace platform
