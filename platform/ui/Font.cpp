/*
 * Loads a TrueType file whole into memory and answers glyph, metric and bitmap queries from it
 * through stb_truetype. The constructor is private, so a usable font comes from Load, which fills
 * the bytes, then the parser state that points into them, then the vertical metrics. The queries
 * read that state and leave it unchanged. Text code goes from code point to glyph index, and from
 * there to advance, kerning and coverage.
 */
#include "platform/ui/Font.h"

#include <cstdlib>

#include "platform/assets/ReadFile.h"
#include "platform/ui/StbTruetype.h"

namespace platform {

struct Font::Impl {
    std::string bytes;  // stb_truetype reads the file in place
    // Points into `bytes` once initialised, so that string must not be changed or reallocated
    // afterwards.
    stbtt_fontinfo info{};
};

Font::Font() : _impl(std::make_unique<Impl>()) {
    static int next = 0;
    // Ids start at 1, and a load that fails uses one up too, so there can be gaps.
    _id = ++next;
}
Font::~Font() = default;

std::string Font::DefaultPath() {
    const char* env = std::getenv("SG_UI_FONT");
    if (env && *env)
        return env;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::unique_ptr<Font> font(new Font());
    std::string why;
    if (!ReadFile(path, font->_impl->bytes, why)) {
        error = path + ": " + why;
        return nullptr;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(font->_impl->bytes.data());
    // A file too short for the 12-byte header gets -1 and never reaches the parser.
    const int offset = font->_impl->bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&font->_impl->info, data, offset)) {
        error = path + ": not a TrueType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&font->_impl->info, &font->_ascent, &font->_descent, &font->_lineGap);
    return font;
}

int Font::GlyphIndex(std::uint32_t codepoint) const {
    if (codepoint > 0x10FFFF)
        return 0;
    return stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint));
}

float Font::ScaleForEm(float emSize) const {
    return stbtt_ScaleForMappingEmToPixels(&_impl->info, emSize);
}

int Font::AdvanceWidth(int glyph) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&_impl->info, glyph, &advance, &bearing);
    return advance;
}

int Font::Kerning(int glyph, int nextGlyph) const {
    return stbtt_GetGlyphKernAdvance(&_impl->info, glyph, nextGlyph);
}

void Font::Rasterize(int glyph, float scale, std::vector<std::uint8_t>& bitmap, int& width, int& height,
                     int& x0, int& y0) const {
    int x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&_impl->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    width = x1 - x0;
    height = y1 - y0;
    if (width <= 0 || height <= 0 || stbtt_IsGlyphEmpty(&_impl->info, glyph)) {
        // The bitmap keeps its previous contents here, so callers must go by the size.
        width = height = 0;
        return;
    }
    bitmap.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    stbtt_MakeGlyphBitmap(&_impl->info, bitmap.data(), width, height, width, scale, scale, glyph);
}

}  // namespace platform
