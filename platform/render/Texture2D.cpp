/*
 * Keeps a texture's pixels in CPU memory and mirrors them to a GL texture. Writers such as
 * SetPixel and ReadPixels change only _pixels; Apply raises _dirty and calls BindableName, which
 * creates the GL name, uploads the pixels and sets the sampler as the flags demand. Without a GL
 * context the flags stay raised, so the work is done by a later call that finds one. _generation
 * records which context made _gl, so a name from an older context is neither deleted nor reused.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/GL.h"
#include "platform/render/MipChain.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderTexture.h"

// Every format is kept as RGBA8 on the CPU and on the GPU, with the channels a format lacks fixed
// on write (RGB24: opaque; R8: red only, opaque; Alpha8: white with alpha). One storage path is
// simpler to keep right than four, and the memory of these small textures does not matter.

namespace platform {
namespace {
int g_instances = 0;

std::uint8_t ToByte(float v) {
    // Clamping first keeps the cast in range. 0.5 gives 127.5, which lround takes to 128.
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

Color32 Encode(Color c, TextureFormat f) {
    Color32 p{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    switch (f) {
        case TextureFormat::RGBA32:
            break;
        case TextureFormat::RGB24:
            p.a = 255;
            break;
        case TextureFormat::R8:
            p.g = p.b = 0, p.a = 255;
            break;
        case TextureFormat::Alpha8:
            p.r = p.g = p.b = 255;
            break;
    }
    return p;
}

Color Decode(Color32 p) {
    return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f};
}
}  // namespace

Texture2D::Texture2D() : Texture2D(1, 1) {}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : _format(format), _mipChain(mipChain) {
    ++g_instances;
    Reinitialize(width, height);
}

Texture2D::~Texture2D() {
    --g_instances;
    Release();
}

int Texture2D::instanceCount() {
    return g_instances;
}

void Texture2D::Release() {
    // A name from an earlier generation went with its context, and its number may now belong to
    // something else, so it is just forgotten.
    if (_gl && _generation == RenderDevice::generation() && RenderDevice::Begin())
        glDeleteTextures(1, &_gl);
    _gl = 0;
}

void Texture2D::Reinitialize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error(
            Str("[Render] Texture2D '", name(), "': size ", width, "x", height, " refused, using 1x1"));
        // At least one pixel must exist: GetPixel clamps to _width - 1 and _height - 1, which may
        // not fall below 0.
        width = height = 1;
    }
    _width = width;
    _height = height;
    // Encode fixes the missing channels here too, so an RGB24 texture starts opaque and an Alpha8
    // one white with zero alpha.
    _pixels.assign(static_cast<std::size_t>(width) * height, Encode(Color::clear(), _format));
    Release();
    _dirty = true;
}

int Texture2D::mipmapCount() const {
    if (!_mipChain)
        return 1;
    int n = 1;
    // Halves the longer side down to 1: 8x2 goes 8, 4, 2, 1 and has 4 levels.
    for (int s = std::max(_width, _height); s > 1; s /= 2)
        ++n;
    return n;
}

Color Texture2D::GetPixel(int x, int y) const {
    // Reads outside the texture return the nearest edge pixel, whereas SetPixel ignores writes
    // there.
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    return Decode(_pixels[static_cast<std::size_t>(y) * _width + x]);
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return;
    _pixels[static_cast<std::size_t>(y) * _width + x] = Encode(color, _format);
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    out.reserve(_pixels.size());
    for (auto p : _pixels)
        out.push_back(Decode(p));
    return out;
}

bool Texture2D::SetPixels(const std::vector<Color>& colors) {
    if (colors.size() != _pixels.size()) {
        Log::Error(Str("[Render] Texture2D '", name(), "'.SetPixels: ", colors.size(), " colours for ",
                       _width, "x", _height, " pixels"));
        return false;
    }
    for (std::size_t i = 0; i < colors.size(); ++i)
        _pixels[i] = Encode(colors[i], _format);
    return true;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    if (colors.size() != _pixels.size()) {
        Log::Error(Str("[Render] Texture2D '", name(), "'.SetPixels32: ", colors.size(), " colours for ",
                       _width, "x", _height, " pixels"));
        return false;
    }
    // The round trip through Color lets Encode fix the channels the format lacks; the others keep
    // their value, as n / 255 * 255 rounds back to n.
    for (std::size_t i = 0; i < colors.size(); ++i)
        _pixels[i] = Encode(Decode(colors[i]), _format);
    return true;
}

void Texture2D::ReadPixels(Rect source, int destX, int destY) {
    int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    // Clip to this texture; the source outside the target reads as whatever GL returns (zeros).
    w = std::min(w, _width - destX);
    h = std::min(h, _height - destY);
    // With a 64 wide texture, 10 columns at destX 60 are cut to 4, and at destX 64 none are left.
    // A negative destination is refused whole, not clipped.
    if (w <= 0 || h <= 0 || destX < 0 || destY < 0) {
        Log::Error(Str("[Render] ReadPixels into '", name(), "': rectangle outside the texture"));
        return;
    }
    Ref<RenderTexture> target = RenderTexture::active();
    bool bound = false;
    if (target) {
        if (target->isDepthFormat()) {
            Log::Error(
                Str("[Render] ReadPixels: the active target '", target->name(), "' has no colour to read"));
            return;
        }
        // A null active target means the screen, read in the other branch.
        bound = target->BindFramebuffer();
    } else {
        bound = RenderDevice::BindScreenTarget();
    }
    if (!bound)
        return;  // no GL: the CPU pixels stay as they are
    std::vector<Color32> rows(static_cast<std::size_t>(w) * h);
    // The rows buffer has no padding between rows, so GL must not add any.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(sx, sy, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // Both GL and _pixels store the bottom row first, so rows are copied without a flip.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color32 p = rows[static_cast<std::size_t>(y) * w + x];
            _pixels[static_cast<std::size_t>(destY + y) * _width + destX + x] = Encode(Decode(p), _format);
        }
}

void Texture2D::Apply(bool updateMipmaps) {
    (void)updateMipmaps;
    _dirty = true;
    BindableName();
}

unsigned Texture2D::BindableName() {
    if (!RenderDevice::Begin())
        return 0;
    if (_gl && _generation != RenderDevice::generation())
        _gl = 0;  // the old context took it
    if (!_gl) {
        glGenTextures(1, &_gl);
        _generation = RenderDevice::generation();
        // A new name has neither pixels nor sampler settings, so both must be sent even if nothing
        // changed on the CPU.
        _dirty = true;
        _samplerDirty = true;
    }
    glBindTexture(GL_TEXTURE_2D, _gl);
    if (_dirty) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     _pixels.data());
        if (_mipChain) {
            std::vector<Color32> level = _pixels, next;
            int w = _width, h = _height;
            // Each level is halved from the one before it: the swap makes the level just uploaded
            // the source of the next.
            for (GLint index = 1; HalveMipLevel(level, w, h, next); ++index) {
                glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
                level.swap(next);
            }
        }
        _dirty = false;
    }
    // Kept apart from _dirty so that a change of filter or wrap does not upload the pixels again.
    if (_samplerDirty) {
        ApplySampler(_filterMode, _wrapMode, _mipChain);
        _samplerDirty = false;
    }
    return _gl;
}

}  // namespace platform
