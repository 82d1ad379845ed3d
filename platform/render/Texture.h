#pragma once
// Base of every texture a material can sample: 2D textures and render textures.

#include "platform/core/Object.h"

namespace platform {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture : public Object {
public:
    int width() const { return _width; }
    int height() const { return _height; }
    FilterMode filterMode() const { return _filterMode; }
    void filterMode(FilterMode mode) {
        _filterMode = mode;
        _samplerDirty = true;
    }
    TextureWrapMode wrapMode() const { return _wrapMode; }
    void wrapMode(TextureWrapMode mode) {
        _wrapMode = mode;
        _samplerDirty = true;
    }

    // Internal: the GL texture name to sample, made or updated on demand (0 without a context).
    virtual unsigned BindableName() = 0;

protected:
    Texture() = default;
    // Sets filter and wrap of the texture bound to GL_TEXTURE_2D. `hasMipmaps` lets the minifying
    // filter read the mip chain (Bilinear: nearest level, Trilinear: between levels).
    static void ApplySampler(FilterMode filter, TextureWrapMode wrap, bool hasMipmaps);
    int _width = 0;
    int _height = 0;
    FilterMode _filterMode = FilterMode::Bilinear;
    TextureWrapMode _wrapMode = TextureWrapMode::Repeat;
    bool _samplerDirty = true;
};

}  // namespace platform
