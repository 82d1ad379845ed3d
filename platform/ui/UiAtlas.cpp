/*
 * Packs glyph bitmaps into one texture, working on a pixel copy in memory. Find rasterizes a glyph
 * on its first request, Reserve gives it a place, and its coverage goes into the copy's alpha.
 * ApplyIfChanged then uploads all additions together, so it has to run after the Find calls and
 * before drawing. Nothing is evicted: the glyph table and the used area only grow.
 */
#include "platform/ui/UiAtlas.h"

#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Font.h"

// One atlas for every size instead of one per font size: a canvas of text in three sizes and
// plain panels then samples one texture and draws in one call.

namespace platform {
namespace {
// The gap keeps bilinear sampling at a glyph's edge from picking up its neighbour.
constexpr int kPadding = 1;
constexpr int kWhiteSize = 4;
}  // namespace

UiAtlas::UiAtlas(int size)
    : _texture(std::make_unique<Texture2D>(size, size, TextureFormat::RGBA32, false)), _size(size) {
    _texture->name("UI Atlas");
    _texture->wrapMode(TextureWrapMode::Clamp);
    _texture->filterMode(FilterMode::Bilinear);
    // Transparent white everywhere, so bilinear edges of glyphs fade in alpha, not in colour.
    std::vector<Color32> px(static_cast<std::size_t>(size) * size, Color32{255, 255, 255, 0});
    for (int y = 0; y < kWhiteSize; ++y)
        for (int x = 0; x < kWhiteSize; ++x)
            px[static_cast<std::size_t>(y) * size + x].a = 255;
    _pixels = std::move(px);
    const float texel = 1.0f / static_cast<float>(size);
    // Runs from the centre of texel 1 to the centre of texel 2, inside the 4 x 4 block, so
    // filtering never reaches a transparent texel.
    _whiteUv = Rect(1.5f * texel, 1.5f * texel, texel, texel);
    _shelfX = kWhiteSize + kPadding;
    _shelfHeight = kWhiteSize;
    _glyphs.reserve(512);
}

UiAtlas::~UiAtlas() = default;

Ref<Texture2D> UiAtlas::textureRef() const {
    return Ref<Texture2D>(_texture.get());
}

// Fills shelves from left to right and opens a new one above the tallest entry when the row is
// full. On false, x and y are not set.
bool UiAtlas::Reserve(int width, int height, int& x, int& y) {
    // Too large for any shelf, so it fails before the current shelf is given up.
    if (width + kPadding > _size || height + kPadding > _size)
        return false;
    if (_shelfX + width + kPadding > _size) {
        _shelfY += _shelfHeight + kPadding;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + height + kPadding > _size)
        return false;
    x = _shelfX;
    y = _shelfY;
    _shelfX += width + kPadding;
    if (height > _shelfHeight)
        _shelfHeight = height;
    return true;
}

const UiAtlas::Glyph& UiAtlas::Find(const Font& font, int glyph, int pixelSize) {
    // Font id from bit 48, pixel size in bits 32 to 47, glyph in the low 32, so each size of a
    // glyph has its own entry.
    const std::uint64_t key = (static_cast<std::uint64_t>(font.id()) << 48) |
                              (static_cast<std::uint64_t>(pixelSize & 0xFFFF) << 32) |
                              static_cast<std::uint32_t>(glyph);
    auto it = _glyphs.find(key);
    if (it != _glyphs.end())
        return it->second;
    Glyph g;
    int w = 0, h = 0, x0 = 0, y0 = 0;
    font.Rasterize(glyph, font.ScaleForEm(static_cast<float>(pixelSize)), _scratch, w, h, x0, y0);
    int ax = 0, ay = 0;
    // The box is set before space is sought, so callers can tell a glyph that found no room from a
    // blank one. y0 counts downwards: y0 = -10 and h = 12 give a box from -2 to 10.
    if (w > 0)
        g.box = Rect(static_cast<float>(x0), static_cast<float>(-(y0 + h)), static_cast<float>(w),
                     static_cast<float>(h));
    if (w > 0 && Reserve(w, h, ax, ay)) {
        std::vector<Color32>& px = _pixels;
        // The bitmap's rows run top first; the texture's bottom first.
        for (int row = 0; row < h; ++row) {
            const int ty = ay + (h - 1 - row);
            // Only alpha is written; the colour stays white so that the vertex colour can tint it.
            for (int col = 0; col < w; ++col)
                px[static_cast<std::size_t>(ty) * _size + ax + col].a =
                    _scratch[static_cast<std::size_t>(row) * w + col];
        }
        const float inv = 1.0f / static_cast<float>(_size);
        g.uv = Rect(ax * inv, ay * inv, w * inv, h * inv);
        g.packed = true;
        _changed = true;
    } else if (w > 0 && !_fullReported) {
        _fullReported = true;
        Log::Error(Str("[UI] glyph atlas full: ", _size, " x ", _size,
                       " pixels hold no more glyphs; further ones draw as missing"));
    }
    // Failures are stored as well, so a glyph that found no room is not rasterized again and stays
    // missing.
    return _glyphs.emplace(key, g).first->second;
}

void UiAtlas::ApplyIfChanged() {
    // The flag starts out true, so the first call uploads the white block even when no glyph was
    // added.
    if (!_changed)
        return;
    _changed = false;
    _texture->SetPixels32(_pixels);
    _texture->Apply(false);
}

}  // namespace platform
