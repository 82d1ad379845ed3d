#pragma once
// An offscreen GLES 3.0 context through EGL on Mesa: surfaceless where the driver offers it, a
// tiny pbuffer otherwise (llvmpipe renders where there is no GPU). Used by --headless
// --screenshot and by the pixel tests.

#include <memory>
#include <string>

#include "platform/render/GraphicsContext.h"

namespace platform {

class OffscreenContext {
public:
    // A new context, or null with `error` saying why EGL could not give one.
    static std::unique_ptr<GraphicsContext> Create(std::string& error);
    // Attaches an offscreen context to the render device unless one is attached already; false
    // (with `error`) when EGL cannot initialise. Later calls reuse the first answer.
    static bool EnsureAttached(std::string& error);
};

}  // namespace platform
