#pragma once
// A GL ES 3.0 context that the render device draws with: an SDL2 window or an offscreen EGL
// context. The host creates one and hands it to RenderDevice::Attach.

#include <string>

namespace platform {

enum class RenderBackend { None, Offscreen, Window };

class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;
    virtual RenderBackend kind() const = 0;
    // Makes the context current on this thread; false when it is lost.
    virtual bool MakeCurrent() = 0;
    // Shows the default framebuffer (a window swap); offscreen contexts do nothing.
    virtual void SwapBuffers() {}
    // Size of the default framebuffer in pixels; 0 x 0 when there is none (surfaceless).
    virtual int drawableWidth() const { return 0; }
    virtual int drawableHeight() const { return 0; }
    virtual std::string description() const = 0;
};

}  // namespace platform
