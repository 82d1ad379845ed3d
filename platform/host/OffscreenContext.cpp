/*
 * Makes a GLES 3 context without a window and hands it to the render device. EnsureAttached is the
 * entry for callers that just need some context: it goes through Create, which runs TryDisplay on
 * one display after another until a context comes back already current. TryDisplay cleans up after
 * its own failures, so a failed attempt leaves only its reason behind. What succeeds is wrapped in
 * an EglContext, which from then on owns the display, surface and context.
 */
#include "platform/host/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

#include "platform/render/RenderDevice.h"

// Tried in order: the surfaceless Mesa platform (no display server at all), then the default
// display with a 16 x 16 pbuffer. Screen cameras never draw into the EGL surface itself but into
// the device's screen target, so the surface's size does not matter.

namespace platform {
namespace {

class EglContext final : public GraphicsContext {
public:
    EglContext(EGLDisplay d, EGLSurface s, EGLContext c, std::string what)
        : _display(d), _surface(s), _context(c), _what(std::move(what)) {}
    // The context is released from the thread first, because EGL puts off destroying one that is
    // still current. The display goes last, as the calls before it need it initialised.
    ~EglContext() override {
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(_display, _context);
        if (_surface != EGL_NO_SURFACE)
            eglDestroySurface(_display, _surface);
        eglTerminate(_display);
    }
    RenderBackend kind() const override { return RenderBackend::Offscreen; }
    // Asks EGL what is current on this thread, so repeated calls skip the switch.
    bool MakeCurrent() override {
        if (eglGetCurrentContext() == _context)
            return true;
        return eglMakeCurrent(_display, _surface, _surface, _context) == EGL_TRUE;
    }
    std::string description() const override { return _what; }

private:
    EGLDisplay _display;
    EGLSurface _surface;
    EGLContext _context;
    std::string _what;
};

// eglGetError reports on the latest EGL call of the thread and then resets, so this has to run
// before any clean-up call.
std::string EglError(const char* step) {
    char buf[96];
    std::snprintf(buf, sizeof(buf), "%s failed (EGL error 0x%04x)", step, eglGetError());
    return buf;
}

// Returns a context that is already current, or null with the reason in `error`, prefixed by
// `label`. Once eglInitialize has succeeded, each failure path undoes what was made so far, since
// no EglContext exists yet to do it.
std::unique_ptr<GraphicsContext> TryDisplay(EGLDisplay display, bool surfaceless, const char* label,
                                            std::string& error) {
    if (display == EGL_NO_DISPLAY) {
        error = std::string(label) + ": no display";
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = std::string(label) + ": " + EglError("eglInitialize");
        return nullptr;
    }
    const char* ext = eglQueryString(display, EGL_EXTENSIONS);
    if (surfaceless && (!ext || !std::strstr(ext, "EGL_KHR_surfaceless_context"))) {
        eglTerminate(display);
        error = std::string(label) + ": no EGL_KHR_surfaceless_context";
        return nullptr;
    }
    // The surface type is given even when surfaceless: left out, EGL defaults to asking for window
    // support, while a mask of 0 demands no kind of surface.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES3_BIT,
                                    EGL_SURFACE_TYPE,
                                    surfaceless ? 0 : EGL_PBUFFER_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_DEPTH_SIZE,
                                    24,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be checked as well.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) {
        eglTerminate(display);
        error = std::string(label) + ": no GLES 3 config";
        return nullptr;
    }
    // eglCreateContext makes a context for the API bound on this thread, so the binding comes
    // before it.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        eglTerminate(display);
        error = std::string(label) + ": " + EglError("eglBindAPI");
        return nullptr;
    }
    const EGLint ctxAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, ctxAttribs);
    if (context == EGL_NO_CONTEXT) {
        error = std::string(label) + ": " + EglError("eglCreateContext");
        eglTerminate(display);
        return nullptr;
    }
    EGLSurface surface = EGL_NO_SURFACE;
    if (!surfaceless) {
        const EGLint pb[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pb);
        if (surface == EGL_NO_SURFACE) {
            error = std::string(label) + ": " + EglError("eglCreatePbufferSurface");
            eglDestroyContext(display, context);
            eglTerminate(display);
            return nullptr;
        }
    }
    // In the surfaceless case both surfaces are EGL_NO_SURFACE, which EGL accepts with a real
    // context only thanks to the extension checked above.
    if (!eglMakeCurrent(display, surface, surface, context)) {
        error = std::string(label) + ": " + EglError("eglMakeCurrent");
        if (surface != EGL_NO_SURFACE)
            eglDestroySurface(display, surface);
        eglDestroyContext(display, context);
        eglTerminate(display);
        return nullptr;
    }
    std::string what = std::string("offscreen EGL ") + std::to_string(major) + "." + std::to_string(minor) +
                       " (" + label + ")";
    return std::make_unique<EglContext>(display, surface, context, what);
}

}  // namespace

std::unique_ptr<GraphicsContext> OffscreenContext::Create(std::string& error) {
    std::string errors;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Without a display this asks for the client extensions, and gives null where EGL has none to
    // report. The extension string decides, because eglGetProcAddress may return a pointer for a
    // function that is not supported.
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (getPlatformDisplay && clientExt && std::strstr(clientExt, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        std::string why;
        if (auto ctx = TryDisplay(d, true, "surfaceless", why))
            return ctx;
        errors += why + "; ";
    } else {
        errors += "surfaceless platform not offered; ";
    }
    std::string why;
    if (auto ctx = TryDisplay(eglGetDisplay(EGL_DEFAULT_DISPLAY), false, "pbuffer", why))
        return ctx;
    // Both reasons reach the caller, for example "surfaceless platform not offered; pbuffer: no
    // display".
    errors += why;
    error = errors;
    return nullptr;
}

// The statics keep the first outcome for the whole process. If no context could be made the first
// time, neither branch below runs again, and later calls return the stored error without asking
// EGL.
bool OffscreenContext::EnsureAttached(std::string& error) {
    static bool tried = false;
    static bool ok = false;
    static std::string firstError;
    if (RenderDevice::hasContext())
        return true;
    if (!tried) {
        tried = true;
        std::unique_ptr<GraphicsContext> ctx = Create(firstError);
        if (ctx) {
            RenderDevice::Attach(std::move(ctx));
            ok = true;
        }
    } else if (ok && !RenderDevice::hasContext()) {
        // Reached when an earlier attempt worked but the device has no context any more: a new one
        // is made, and a failure here clears ok, which ends further attempts.
        std::unique_ptr<GraphicsContext> ctx = Create(firstError);
        if (ctx)
            RenderDevice::Attach(std::move(ctx));
        ok = static_cast<bool>(RenderDevice::hasContext());
    }
    error = firstError;
    return RenderDevice::hasContext();
}

}  // namespace platform
