/*
 * Owns the graphics context and the target that screen cameras draw into. Drawing starts with
 * BindScreenTarget, which makes the context current, builds or reuses a target of the screen's
 * size and binds it; Present then shows the result in the window. All of this works on one shared
 * state, whose GL names belong to the attached context and are dropped with it.
 */
#include "platform/render/RenderDevice.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/render/GL.h"

// Screen cameras draw straight into the window's framebuffer when the render resolution is the
// window's: presenting is then only the swap. Otherwise (offscreen contexts have no framebuffer of
// their own; a lower render resolution) they draw into an FBO of the render resolution, one blit
// away from being upscaled to the window.

namespace platform {
namespace {

// Either fbo is set or direct is true once a target exists, never both; width and height are the
// size of that target. The generation goes up on Attach and Detach, so a holder of GL objects can
// tell that its context has gone.
struct DeviceState {
    std::unique_ptr<GraphicsContext> context;
    unsigned generation = 1;
    bool failureLogged = false;
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool direct = false;       // the screen target is the window's framebuffer
    int windowDepthBits = -1;  // of the window's framebuffer; -1 until asked
};

DeviceState& D() {
    static auto* s = new DeviceState();
    return *s;
}

// Needs the context to be current, as the names are deleted through it. A direct target has no
// names, so only its flags are reset.
void ReleaseScreenTarget() {
    DeviceState& d = D();
    if (d.fbo)
        glDeleteFramebuffers(1, &d.fbo);
    if (d.color)
        glDeleteRenderbuffers(1, &d.color);
    if (d.depth)
        glDeleteRenderbuffers(1, &d.depth);
    d.fbo = d.color = d.depth = 0;
    d.width = d.height = 0;
    d.direct = false;
}

// The window's own framebuffer can be the screen target: it is the render resolution's size and
// has a depth buffer.
bool WindowTargetFits(int w, int h) {
    DeviceState& d = D();
    if (!d.context || d.context->kind() != RenderBackend::Window)
        return false;
    if (d.context->drawableWidth() != w || d.context->drawableHeight() != h)
        return false;
    // Asked once per context, since the answer is kept until Detach; this also limits the message
    // below to one. The query leaves framebuffer 0 bound, so callers must bind their own target
    // afterwards.
    if (d.windowDepthBits < 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLint bits = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                              &bits);
        d.windowDepthBits = bits;
        if (bits < 16)
            Log::Info(Str("[Render] the window has ", bits,
                          " depth bits: screen cameras draw into their own target"));
    }
    return d.windowDepthBits >= 16;
}

bool EnsureScreenTarget(int w, int h) {
    DeviceState& d = D();
    // Size alone does not settle it: when the window is resized to match an existing offscreen
    // target, the target no longer agrees with WindowTargetFits and is replaced by direct drawing.
    if ((d.fbo || d.direct) && d.width == w && d.height == h && d.direct == WindowTargetFits(w, h))
        return true;
    ReleaseScreenTarget();
    if (WindowTargetFits(w, h)) {
        d.direct = true;
        d.width = w;
        d.height = h;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        // glClear obeys the scissor box, so a leftover one would keep part of the target from
        // being cleared. The clear happens only when a target is set up, not on each bind.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return true;
    }
    glGenFramebuffers(1, &d.fbo);
    glGenRenderbuffers(1, &d.color);
    glGenRenderbuffers(1, &d.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, d.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, d.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, d.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, d.depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error(
            Str("[Render] screen target ", w, "x", h, " not made: framebuffer status 0x", std::hex, status));
        // Drops the half-made target, so the next call starts over instead of reusing it.
        ReleaseScreenTarget();
        return false;
    }
    d.width = w;
    d.height = h;
    // A frame that no screen camera drew reads as black, not as stale driver memory.
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

}  // namespace

// Takes ownership. The old context is detached first, while its GL objects can still be deleted.
// Replacing one raises the generation by two, once in Detach and once here.
void RenderDevice::Attach(std::unique_ptr<GraphicsContext> context) {
    Detach();
    DeviceState& d = D();
    d.context = std::move(context);
    d.generation += 1;
    d.failureLogged = false;
    if (d.context && d.context->MakeCurrent())
        Log::Info(Str("[Render] drawing with ", d.context->description()));
}

void RenderDevice::Detach() {
    DeviceState& d = D();
    if (!d.context)
        return;
    // Must come before the context is destroyed. If it cannot be made current, nothing is deleted
    // and the names are merely forgotten below, because they would mean nothing in another
    // context.
    if (d.context->MakeCurrent())
        ReleaseScreenTarget();
    d.fbo = d.color = d.depth = 0;
    d.direct = false;
    d.windowDepthBits = -1;
    d.context.reset();
    d.generation += 1;
}

RenderBackend RenderDevice::backend() {
    return D().context ? D().context->kind() : RenderBackend::None;
}

bool RenderDevice::hasContext() {
    return D().context != nullptr;
}

unsigned RenderDevice::generation() {
    return D().generation;
}

// Gate for GL work: false means no GL call may follow. A lost context is logged once per run of
// failures, as the flag is cleared only by a success or a new context.
bool RenderDevice::Begin() {
    DeviceState& d = D();
    if (!d.context)
        return false;
    if (!d.context->MakeCurrent()) {
        if (!d.failureLogged)
            Log::Error(
                Str("[Render] nothing drawn: the GL context is lost (", d.context->description(), ")"));
        d.failureLogged = true;
        return false;
    }
    d.failureLogged = false;
    return true;
}

bool RenderDevice::BindScreenTarget() {
    if (!Begin())
        return false;
    if (!EnsureScreenTarget(Screen::width(), Screen::height()))
        return false;
    // Bound on every call, because EnsureScreenTarget may return early with another framebuffer
    // bound.
    glBindFramebuffer(GL_FRAMEBUFFER, D().direct ? 0 : D().fbo);
    return true;
}

// Reflects the last target that was set up, so it is meaningful only after BindScreenTarget has
// succeeded.
bool RenderDevice::drawsIntoWindow() {
    return D().direct;
}

int RenderDevice::screenTargetWidth() {
    return D().width;
}
int RenderDevice::screenTargetHeight() {
    return D().height;
}

void RenderDevice::Present() {
    DeviceState& d = D();
    if (!d.context || d.context->kind() != RenderBackend::Window || !Begin())
        return;
    if (d.direct) {
        d.context->SwapBuffers();
        return;
    }
    if (!d.fbo)
        return;
    int ww = d.context->drawableWidth(), wh = d.context->drawableHeight();
    // A window without area, such as a minimised one, has nothing to show and is not swapped.
    if (ww <= 0 || wh <= 0)
        return;
    // Fit the render target into the window keeping its aspect; bars stay black.
    float scale = std::min(static_cast<float>(ww) / d.width, static_cast<float>(wh) / d.height);
    // A 1280 x 720 target in a 1920 x 1200 window takes the smaller scale, 1.5 rather than 1.67,
    // and becomes 1920 x 1080 with dy = 60, which leaves a bar of 60 pixels above and below.
    int dw = static_cast<int>(d.width * scale), dh = static_cast<int>(d.height * scale);
    int dx = (ww - dw) / 2, dy = (wh - dh) / 2;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, ww, wh);
    // Both the clear and the blit are cut by the scissor box, so it has to be off for the bars and
    // the picture to be complete.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
    glBlitFramebuffer(0, 0, d.width, d.height, dx, dy, dx + dw, dy + dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    d.context->SwapBuffers();
}

void RenderDevice::Finish() {
    if (Begin())
        glFinish();
}

// Rows come bottom first, four bytes a pixel. When drawing goes straight into the window, read
// before Present, since a swap leaves the back buffer undefined. On a failed read the outputs may
// already have been resized.
bool RenderDevice::ReadScreenPixels(std::vector<unsigned char>& rgba, int& width, int& height) {
    if (!BindScreenTarget())
        return false;
    DeviceState& d = D();
    width = d.width;
    height = d.height;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    while (glGetError() != GL_NO_ERROR) {
        // errors of earlier calls are not this read's
    }
    // Packs rows without padding to match the buffer size: three pixels take 12 bytes, which an
    // alignment of 8 would stretch to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
}

}  // namespace platform
