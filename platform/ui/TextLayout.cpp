/*
 * Build works in three stages: it decodes the string, breaks it into lines, then moves the lines
 * into the rectangle. BreakLines leaves each pen relative to the start of its own line, with y at
 * 0, because alignment needs the finished line widths and block height. Lines are index ranges
 * into the one glyph list; they follow each other without gaps, so every glyph belongs to exactly
 * one line.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/ui/Font.h"

namespace platform {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;
// The box drawn for a missing character, as fractions of the em.
constexpr float kMissingAdvance = 0.6f;

// These characters are where BreakLines may wrap, and they never draw as a missing box. 0x3000 is
// the ideographic space, 0xA0 the no-break space.
bool IsSpace(std::uint32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0;
}

}  // namespace

void TextLayout::DecodeUtf8(const std::string& utf8, std::vector<std::uint32_t>& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        int extra = 0;
        std::uint32_t cp = 0, min = 0;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            // min is the smallest code point that needs this many bytes. It exposes overlong
            // forms: C0 80 decodes to 0, which is below 0x80.
            extra = 1, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, min = 0x10000;
        } else {
            // A continuation byte without a lead, or a byte that can't start a sequence, is
            // replaced on its own.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        for (; j <= i + static_cast<std::size_t>(extra); ++j) {
            if (j >= n || (s[j] & 0xC0) != 0x80)
                break;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (s[j] & 0x3F);
        }
        // Rejects sequences that are cut short or overlong, values past the Unicode range, and
        // surrogates. E2 82 41 yields one replacement and then 'A', as the 41 is read again.
        if (j != i + 1 + static_cast<std::size_t>(extra) || cp < min || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            i = j > i + 1 ? j : i + 1;  // resume at the byte that broke the sequence
            continue;
        }
        out.push_back(cp);
        i = j;
    }
}

// Closes the current line, so it must run before the next one is pushed. The width is the furthest
// right edge of its glyphs, and 0 for an empty line.
void TextLayout::EndLine(int end) {
    Line& line = _lines.back();
    line.end = end;
    float w = 0;
    for (int k = line.begin; k < end; ++k) {
        const Placed& p = _glyphs[static_cast<std::size_t>(k)];
        w = std::max(w, p.pen.x + p.advance);
    }
    line.width = w;
}

void TextLayout::BreakLines(const Font& font, const TextSettings& settings, float maxWidth, float scale) {
    const bool wrap = settings.wrap == HorizontalWrapMode::Wrap;
    // There is a line even for empty text, which keeps the size() - 1 in Build from wrapping
    // around.
    _lines.push_back({0, 0, 0});
    float x = 0;
    int lastSpace = -1;  // index of the last space on the current line
    int previousGlyph = -1;
    for (std::uint32_t c : _codepoints) {
        if (c == '\n') {
            EndLine(static_cast<int>(_glyphs.size()));
            _lines.push_back({static_cast<int>(_glyphs.size()), 0, 0});
            x = 0;
            lastSpace = -1;
            previousGlyph = -1;
            continue;
        }
        if (c < 0x20 || c == 0x7F)
            continue;  // other control characters take no room
        const bool space = IsSpace(c);
        Placed p;
        p.glyph = font.GlyphIndex(c == '\t' ? ' ' : c);
        // A space the font lacks is just a gap, not a missing character.
        p.missing = p.glyph == 0 && !space;
        if (p.glyph != 0) {
            // A tab is as wide as four spaces; it does not align to tab stops.
            p.advance = static_cast<float>(font.AdvanceWidth(p.glyph)) * scale * (c == '\t' ? 4.0f : 1.0f);
            // Kerning needs a real glyph on both sides; -1 marks the start of a line and 0 a
            // missing character.
            if (previousGlyph > 0)
                x += static_cast<float>(font.Kerning(previousGlyph, p.glyph)) * scale;
        } else {
            p.advance = kMissingAdvance * settings.fontSize * (space ? 0.5f : 1.0f);
        }
        const int index = static_cast<int>(_glyphs.size());
        const int lineBegin = _lines.back().begin;
        // Spaces never trigger a wrap, so they may hang past the edge. A line takes at least one
        // glyph whatever its width, so a very narrow rectangle can't produce endless empty lines.
        if (wrap && !space && index > lineBegin && x + p.advance > maxWidth) {
            // With advances of 10 and a width of 40, "ab cd" overflows at 'd' (x = 40). The first
            // line keeps "ab " with width 20, 'c' moves from 30 to 0, x becomes 10 and 'd' lands
            // there.
            if (lastSpace >= lineBegin) {
                // Move the word after the last space down; the space stays at the end of the line.
                const float shift =
                    lastSpace + 1 < index ? _glyphs[static_cast<std::size_t>(lastSpace) + 1].pen.x : x;
                // The space itself leaves the line's width but keeps its place in the list.
                _glyphs[static_cast<std::size_t>(lastSpace)].advance = 0;
                EndLine(lastSpace + 1);
                _lines.push_back({lastSpace + 1, 0, 0});
                for (int k = lastSpace + 1; k < index; ++k)
                    _glyphs[static_cast<std::size_t>(k)].pen.x -= shift;
                x -= shift;
            }
            // No space to break at, or the word moved down still leaves no room for this one.
            if (x + p.advance > maxWidth && index > _lines.back().begin) {
                EndLine(index);
                _lines.push_back({index, 0, 0});
                x = 0;
            }
            // The space found earlier now belongs to a finished line and must not be used for
            // another break.
            lastSpace = -1;
        }
        p.pen = Vector2(x, 0);
        x += p.advance;
        if (space)
            lastSpace = index;
        previousGlyph = p.glyph;
        _glyphs.push_back(p);
    }
    EndLine(static_cast<int>(_glyphs.size()));
}

void TextLayout::Build(const Font& font, const std::string& utf8, const TextSettings& settings, Rect rect) {
    DecodeUtf8(utf8, _codepoints);
    _glyphs.clear();
    _lines.clear();
    const float scale = font.ScaleForEm(settings.fontSize);
    BreakLines(font, settings, rect.width, scale);

    const float ascent = static_cast<float>(font.ascent()) * scale;
    const float descent = static_cast<float>(font.descent()) * scale;
    // Descent is subtracted, as it is negative below the baseline. Line spacing scales the step
    // between baselines but not the block's first ascent or last descent: ascent 11, descent -3,
    // no gap and spacing 2 give a step of 28, and three lines are 2 * 28 + 14 = 70 high.
    _lineHeight = (ascent - descent + static_cast<float>(font.lineGap()) * scale) * settings.lineSpacing;
    _height = static_cast<float>(_lines.size() - 1) * _lineHeight + (ascent - descent);
    _width = 0;
    for (const Line& l : _lines)
        _width = std::max(_width, l.width);

    // Relies on the enum's order, three columns per row: LowerCenter is 7, so column 1 and row 2.
    const int column = static_cast<int>(settings.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(settings.alignment) / 3;     // 0 upper, 1 middle, 2 lower
    // y points up, so the block hangs from the rectangle's upper edge.
    float top = rect.y + rect.height;
    if (row == 1)
        top = rect.y + rect.height * 0.5f + _height * 0.5f;
    else if (row == 2)
        top = rect.y + _height;
    for (std::size_t li = 0; li < _lines.size(); ++li) {
        const Line& line = _lines[li];
        float left = rect.x;
        if (column == 1)
            left = rect.x + (rect.width - line.width) * 0.5f;
        else if (column == 2)
            left = rect.x + rect.width - line.width;
        // The first baseline lies one ascent below the top, and later lines step downwards.
        const float baseline = top - ascent - static_cast<float>(li) * _lineHeight;
        for (int k = line.begin; k < line.end; ++k) {
            Placed& p = _glyphs[static_cast<std::size_t>(k)];
            p.pen = Vector2(left + p.pen.x, baseline);
        }
    }
}

}  // namespace platform
