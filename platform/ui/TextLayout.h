#pragma once
// Places the characters of a UTF-8 string in a rectangle: lines broken at '\n' and, when
// wrapping, greedily at spaces (inside a word only when the word alone is wider than the
// rectangle, which is also how unspaced scripts such as Japanese wrap), each line aligned
// horizontally and the block vertically. Units are the text's own (the rect transform's); a
// character the font lacks keeps a place the size of a box, so the caller can draw one.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"

namespace platform {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };

struct TextSettings {
    float fontSize = 14;  // the em square's height, in units
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode wrap = HorizontalWrapMode::Wrap;
    float lineSpacing = 1;
};

class TextLayout {
public:
    struct Placed {
        int glyph = 0;  // the font's glyph; 0 when missing
        Vector2 pen;    // the pen position on the baseline, in units
        float advance = 0;
        bool missing = false;
    };

    // Replaces the previous result. Reuses its storage: no allocation once warm for texts no
    // longer than before.
    void Build(const Font& font, const std::string& utf8, const TextSettings& settings, Rect rect);

    const std::vector<Placed>& glyphs() const { return _glyphs; }
    int lineCount() const { return static_cast<int>(_lines.size()); }
    // The widest line and the block from the first line's ascent to the last line's descent.
    float width() const { return _width; }
    float height() const { return _height; }
    float lineHeight() const { return _lineHeight; }

    // Code points of `utf8`; a malformed sequence becomes U+FFFD and decoding goes on after it.
    static void DecodeUtf8(const std::string& utf8, std::vector<std::uint32_t>& out);

private:
    struct Line {
        int begin = 0;
        int end = 0;  // one past the last glyph
        float width = 0;
    };
    void BreakLines(const Font& font, const TextSettings& settings, float maxWidth, float scale);
    void EndLine(int end);

    std::vector<std::uint32_t> _codepoints;
    std::vector<Placed> _glyphs;
    std::vector<Line> _lines;
    float _width = 0;
    float _height = 0;
    float _lineHeight = 0;
};

}  // namespace platform
