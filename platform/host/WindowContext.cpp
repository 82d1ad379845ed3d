#include "platform/host/WindowContext.h"

#include <algorithm>
#include <cstdlib>

#include <GLES3/gl3.h>

#include "platform/host/SdlLibrary.h"

namespace platform {
namespace {

void SetIfUnset(const char* name, const char* value) {
    const char* given = std::getenv(name);
    if (!given || !*given)
        setenv(name, value, 1);
}

class SdlWindowContext final : public GraphicsContext {
public:
    SdlWindowContext(const SdlFunctions& sdl, SDL_Window* w, SDL_GLContext c)
        : _sdl(sdl), _window(w), _context(c) {}
    ~SdlWindowContext() override {
        _sdl.GL_DeleteContext(_context);
        _sdl.DestroyWindow(_window);
    }
    RenderBackend kind() const override { return RenderBackend::Window; }
    bool MakeCurrent() override {
        if (_sdl.GL_GetCurrentContext() == _context)
            return true;
        return _sdl.GL_MakeCurrent(_window, _context) == 0;
    }
    void SwapBuffers() override { _sdl.GL_SwapWindow(_window); }
    int drawableWidth() const override {
        int w = 0, h = 0;
        _sdl.GL_GetDrawableSize(_window, &w, &h);
        return w;
    }
    int drawableHeight() const override {
        int w = 0, h = 0;
        _sdl.GL_GetDrawableSize(_window, &w, &h);
        return h;
    }
    std::string description() const override {
        return std::string("an SDL2 window (") + _sdl.GetCurrentVideoDriver() + ")";
    }

private:
    const SdlFunctions& _sdl;
    SDL_Window* _window;
    SDL_GLContext _context;
};

// A software driver gives the window's colour and depth buffers pages only when they are first
// written, and the first frame paid for that where it waited for its own pixels (5-7 ms at
// 810x1755 on llvmpipe). One clear, flushed and not waited for, lets the driver's threads write
// them while the first frame is being prepared; the first frame clears the window again.
void TouchBuffers() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFlush();
}

}  // namespace

bool WindowContext::DisplayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

void WindowContext::PrepareProcess() {
    // SDL's video start-up under Xvfb took about 23 ms: 20 without the D-Bus launcher, 13 without
    // the compose table, 6-12 without both. A value the environment gives is kept. Without a
    // session bus named, D-Bus forks to run a launcher that finds or starts one (SDL asks it for
    // screen-saver and input-method services).
    SetIfUnset("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    // The X input method parses the locale's whole compose table (dead keys and compose
    // sequences), which a game that reads no typed text never uses.
    SetIfUnset("XCOMPOSEFILE", "/dev/null");
}

bool WindowContext::StartVideo(std::string& error) {
    if (!DisplayNamed()) {
        error = "no display named (DISPLAY, WAYLAND_DISPLAY)";
        return false;
    }
    const SdlFunctions* sdl = SdlLibrary::Load(error);
    if (!sdl)
        return false;
    if (sdl->WasInit(SDL_INIT_VIDEO))
        return true;
    if (sdl->InitSubSystem(SDL_INIT_VIDEO) == 0)
        return true;
    error = std::string("SDL video: ") + sdl->GetError();
    return false;
}

std::unique_ptr<GraphicsContext> WindowContext::Create(const std::string& title, int width, int height,
                                                       std::string& error) {
    if (!StartVideo(error))
        return nullptr;
    const SdlFunctions& sdl = SdlLibrary::Get();
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    sdl.GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Depth for the main camera, which draws straight into the window at render scale 1.
    sdl.GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // A phone-shaped window that fits the desktop: at most 90 % of its height, aspect kept.
    SDL_Rect usable{0, 0, 0, 0};
    if (sdl.GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        float scale = std::min({1.0f, usable.h * 0.9f / height, usable.w * 0.9f / width});
        width = std::max(64, static_cast<int>(width * scale));
        height = std::max(64, static_cast<int>(height * scale));
    }
    SDL_Window* window =
        sdl.CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = std::string("SDL_CreateWindow: ") + sdl.GetError();
        return nullptr;
    }
    SDL_GLContext context = sdl.GL_CreateContext(window);
    if (!context) {
        error = std::string("GLES 3.0 context: ") + sdl.GetError();
        sdl.DestroyWindow(window);
        return nullptr;
    }
    sdl.GL_SetSwapInterval(0);  // the host paces frames itself
    TouchBuffers();
    // Released here, so that the thread that draws can make it current (it may not be this one).
    sdl.GL_MakeCurrent(window, nullptr);
    SdlLibrary::HonourWrappers();
    return std::make_unique<SdlWindowContext>(SdlLibrary::Get(), window, context);
}

}  // namespace platform
