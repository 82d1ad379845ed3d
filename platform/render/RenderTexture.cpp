/*
 * Owns the GL framebuffer and attachments behind a render texture and makes them on demand.
 * BindFramebuffer and BindableName both go through Create, which returns at once while the objects
 * still belong to the current context. The set is stamped with the device generation, so after a
 * context change the old names are dropped and a new set is made on the next use. One process-wide
 * reference holds the active target.
 */
#include "platform/render/RenderTexture.h"

#include "platform/core/Log.h"
#include "platform/render/GL.h"
#include "platform/render/RenderDevice.h"

namespace platform {
namespace {
int g_instances = 0;
Ref<RenderTexture>& Active() {
    // Allocated once and not deleted, so the reference still exists for render textures destroyed
    // during static teardown.
    static auto* active = new Ref<RenderTexture>();
    return *active;
}
}  // namespace

RenderTexture::RenderTexture() : RenderTexture(256, 256, 24) {}

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : _format(format), _depthBits(depthBits) {
    ++g_instances;
    if (width < 1 || height < 1) {
        Log::Error(Str("[Render] RenderTexture: size ", width, "x", height, " refused, using 1x1"));
        // One bad side resets both: 0x512 becomes 1x1, not 1x512.
        width = height = 1;
    }
    _width = width;
    _height = height;
    _wrapMode = TextureWrapMode::Clamp;
}

RenderTexture::~RenderTexture() {
    --g_instances;
    if (Active().get() == this)
        Active().Reset();
    Release();
}

int RenderTexture::instanceCount() {
    return g_instances;
}

Ref<RenderTexture> RenderTexture::active() {
    return Active();
}
void RenderTexture::active(Ref<RenderTexture> target) {
    Active() = std::move(target);
}

bool RenderTexture::IsCreated() const {
    // GL names mean nothing outside the context that made them, so a framebuffer from an earlier
    // generation counts as not created.
    return _fbo != 0 && _generation == RenderDevice::generation();
}

void RenderTexture::Release() {
    // Names from an earlier generation must not reach glDelete*, since the new context may have
    // given the same numbers to other objects. They are still zeroed below.
    if (_fbo && _generation == RenderDevice::generation() && RenderDevice::Begin()) {
        glDeleteFramebuffers(1, &_fbo);
        if (_color)
            glDeleteTextures(1, &_color);
        if (_depthTex)
            glDeleteTextures(1, &_depthTex);
        if (_depthRb)
            glDeleteRenderbuffers(1, &_depthRb);
    }
    _fbo = _color = _depthTex = _depthRb = 0;
}

bool RenderTexture::Create() {
    if (IsCreated())
        return true;
    if (!RenderDevice::Begin())
        return false;
    _fbo = _color = _depthTex = _depthRb = 0;
    _generation = RenderDevice::generation();
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    if (isDepthFormat()) {
        glGenTextures(1, &_depthTex);
        glBindTexture(GL_TEXTURE_2D, _depthTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, _width, _height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Depth is sampled as data, never blended between texels or tiled.
        ApplySampler(FilterMode::Point, TextureWrapMode::Clamp, false);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depthTex, 0);
        GLenum none = GL_NONE;
        // There is no colour attachment here, so colour drawing and reading are switched off.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    } else {
        glGenTextures(1, &_color);
        glBindTexture(GL_TEXTURE_2D, _color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
        if (_depthBits > 0) {
            glGenRenderbuffers(1, &_depthRb);
            glBindRenderbuffer(GL_RENDERBUFFER, _depthRb);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _width, _height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthRb);
        }
    }
    // Filter and wrap are stored in the texture object, so a new one needs them applied again at
    // the next BindableName.
    _samplerDirty = true;
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error(Str("[Render] render texture '", name(), "' ", _width, "x", _height,
                       " not made: framebuffer status 0x", std::hex, status));
        // Deletes whatever was made and zeroes the names, so a later call starts afresh.
        Release();
        return false;
    }
    // A new target starts cleared, not with whatever memory the driver handed out.
    glViewport(0, 0, _width, _height);
    glClearColor(0, 0, 0, 0);
    // glClear obeys the depth mask; one left off by an earlier draw would keep the depth from
    // being cleared.
    glDepthMask(GL_TRUE);
    glClear(isDepthFormat() ? GL_DEPTH_BUFFER_BIT : (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
    return true;
}

bool RenderTexture::BindFramebuffer() {
    if (!Create())
        return false;
    // Create returns early without binding when the objects already exist, so the bind is needed
    // here.
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    return true;
}

unsigned RenderTexture::BindableName() {
    if (!Create())
        return 0;
    unsigned tex = isDepthFormat() ? _depthTex : _color;
    glBindTexture(GL_TEXTURE_2D, tex);
    if (_samplerDirty) {
        // A depth texture keeps the point and clamp sampling Create gave it, whatever filter or
        // wrap mode is set on the object.
        if (!isDepthFormat())
            ApplySampler(_filterMode, _wrapMode, false);  // render textures have no mip chain
        _samplerDirty = false;
    }
    return tex;
}

}  // namespace platform
