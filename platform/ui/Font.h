#pragma once
// A TrueType font read through stb_truetype: glyph lookup, metrics in font units, and coverage
// bitmaps at a given scale. The UI's text is DejaVu Sans unless a setting names another file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Font {
public:
    ~Font();
    // The font in `path`; null with `error` set ("<path>: not found", "<path>: not a TrueType
    // font") when it cannot be used.
    static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
    // Where the default UI font is read from: the SG_UI_FONT environment variable when it is set
    // and not empty, else Debian's DejaVu Sans (package fonts-dejavu-core).
    static std::string DefaultPath();

    // Unique per loaded font of the process (glyph caches key on it).
    int id() const { return _id; }
    // The glyph for a Unicode code point; 0 when the font has none.
    int GlyphIndex(std::uint32_t codepoint) const;
    // Font units to units of a font whose em square is `emSize` units tall.
    float ScaleForEm(float emSize) const;
    // Font units, y up from the baseline (descent is negative).
    int ascent() const { return _ascent; }
    int descent() const { return _descent; }
    int lineGap() const { return _lineGap; }
    int AdvanceWidth(int glyph) const;
    int Kerning(int glyph, int nextGlyph) const;

    // The coverage of `glyph` at `scale` (font units to pixels), rows top first, in `bitmap`
    // (reused, resized); `x0`, `y0` the bitmap's top-left corner in pixels from the pen position,
    // y down. Empty (width 0) for a glyph without an outline, such as a space.
    void Rasterize(int glyph, float scale, std::vector<std::uint8_t>& bitmap, int& width, int& height,
                   int& x0, int& y0) const;

private:
    Font();
    struct Impl;
    std::unique_ptr<Impl> _impl;
    int _id = 0;
    int _ascent = 0;
    int _descent = 0;
    int _lineGap = 0;
};

}  // namespace platform
