#pragma once
// The one texture a canvas draws its text and plain images from: a white block for untextured
// graphics and the glyphs of every font size in use, packed in rows. Glyphs are rasterized on
// first use; a full atlas logs once and the glyph is drawn as a missing one.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture2D.h"

namespace platform {

class Font;

class UiAtlas {
public:
    struct Glyph {
        Rect uv;
        // The bitmap's box in pixels from the pen position, y up; empty for a blank glyph.
        Rect box;
        bool packed = false;
    };

    explicit UiAtlas(int size = 1024);
    ~UiAtlas();

    Texture2D& texture() { return *_texture; }
    Ref<Texture2D> textureRef() const;
    // The centre of the white block: sampling it gives (1, 1, 1, 1) with any filter.
    Rect whiteUv() const { return _whiteUv; }

    // `glyph` of `font` rasterized with its em square `pixelSize` pixels tall. Valid until the
    // next call (the table may grow). `packed` false when it has no bitmap or no room was left.
    const Glyph& Find(const Font& font, int glyph, int pixelSize);
    // Uploads the pixels when glyphs were added since the last upload.
    void ApplyIfChanged();
    int glyphCount() const { return static_cast<int>(_glyphs.size()); }

private:
    bool Reserve(int width, int height, int& x, int& y);

    std::unique_ptr<Texture2D> _texture;
    int _size;
    Rect _whiteUv;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    bool _changed = true;
    bool _fullReported = false;
    std::unordered_map<std::uint64_t, Glyph> _glyphs;
    std::vector<std::uint8_t> _scratch;
    std::vector<Color32> _pixels;  // the texture's pixels, copied in when they change
};

}  // namespace platform
