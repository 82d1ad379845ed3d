#pragma once
// A texture that cameras draw into: a colour texture with an optional depth buffer, or a depth
// texture alone (RenderTextureFormat::Depth). The GL objects are made on first use.

#include "platform/core/Ref.h"
#include "platform/render/Texture.h"

namespace platform {

enum class RenderTextureFormat { Default, ARGB32, Depth };

class RenderTexture final : public Texture {
public:
    RenderTexture();
    // `depthBits`: 0 none; any other value requests a depth buffer (24 bits where the GPU has it).
    RenderTexture(int width, int height, int depthBits,
                  RenderTextureFormat format = RenderTextureFormat::Default);
    ~RenderTexture() override;

    RenderTextureFormat format() const { return _format; }
    int depth() const { return _depthBits; }
    bool isDepthFormat() const { return _format == RenderTextureFormat::Depth; }

    // Makes the GL objects now (false without a context or when the driver refuses them).
    bool Create();
    bool IsCreated() const;
    void Release();

    // The target that ReadPixels reads (and that an empty ref means the screen).
    static Ref<RenderTexture> active();
    static void active(Ref<RenderTexture> target);

    static int instanceCount();

    unsigned BindableName() override;
    // Internal: binds the framebuffer for drawing or reading; false when it cannot be made.
    bool BindFramebuffer();

private:
    RenderTextureFormat _format = RenderTextureFormat::Default;
    int _depthBits = 0;
    unsigned _fbo = 0;
    unsigned _color = 0;
    unsigned _depthTex = 0;
    unsigned _depthRb = 0;
    unsigned _generation = 0;
};

}  // namespace platform
