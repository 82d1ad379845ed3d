/*
 * Checks the text pipeline from bytes to placed glyphs: UTF-8 decoding, font loading and metrics,
 * and the lines and pen positions that TextLayout::Build produces for a string, settings and a
 * rectangle. Expected positions are worked out from the font's own advances, ascent and descent,
 * scaled to the font size, so they hold only for the font the fixture loads. Build can be called
 * repeatedly on one layout, and its getters then describe the latest call. Y grows upwards, so
 * later lines have smaller pen y.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

namespace sgtest {
namespace {

using namespace platform;

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::vector<std::uint32_t> codepoints;
};
// In the valid rows the payload bits are joined: C3 A9 gives (3 << 6) | 0x29 = 0xE9. A malformed
// sequence becomes a single U+FFFD however many bytes it spans, and a byte that cuts a sequence
// short is not swallowed: E6 97 'z' gives U+FFFD and then 'z'.
const Utf8Case kUtf8Cases[] = {
    {"ascii", "Ab", {0x41, 0x62}},
    {"two bytes", "\xC3\xA9", {0xE9}},
    {"three bytes, Japanese", "\xE6\x97\xA5\xE6\x9C\xAC", {0x65E5, 0x672C}},
    {"four bytes, emoji", "\xF0\x9F\x98\x80", {0x1F600}},
    {"stray continuation byte", "a\x80z", {0x61, 0xFFFD, 0x7A}},
    {"sequence cut short by a letter", "\xE6\x97z", {0xFFFD, 0x7A}},
    {"sequence cut short by the end", "a\xE6", {0x61, 0xFFFD}},
    {"overlong slash", "\xC0\xAF", {0xFFFD}},
    {"encoded surrogate", "\xED\xA0\x80", {0xFFFD}},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD}},
    {"byte 0xFF", "\xFF", {0xFFFD}},
};

TEST(TextLayoutUtf8, DecodesOrReplacesEachSequence) {
    // Shared by all rows, so DecodeUtf8 has to replace the contents, not append to them.
    std::vector<std::uint32_t> out;
    for (const Utf8Case& c : kUtf8Cases) {
        TextLayout::DecodeUtf8(c.bytes, out);
        EXPECT_EQ(out, c.codepoints) << c.name;
    }
}

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        font = Font::Load(Font::DefaultPath(), error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the font
        // pointer without checking it.
        ASSERT_TRUE(font) << error << " (scripts/deps.sh installs fonts-dejavu-core)";
    }
    float Scale(float size) const { return font->ScaleForEm(size); }
    // Advance of one ASCII character in layout units: the width in font units times the scale. The
    // cast keeps a char from turning negative where char is signed.
    float Advance(char c, float size) const {
        return static_cast<float>(font->AdvanceWidth(font->GlyphIndex(static_cast<unsigned char>(c)))) *
               Scale(size);
    }
    std::unique_ptr<Font> font;
    TextLayout layout;
};

TEST_F(TextLayoutTest, DejaVuSansHasItsPublishedMetrics) {
    // The font's hhea table: ascender 1901 and descender -483 on a 2048-unit em square.
    EXPECT_EQ(font->ascent(), 1901);
    EXPECT_EQ(font->descent(), -483);
    EXPECT_NEAR(Scale(2048), 1.0f, 1e-6f);
    // Glyph index 0 is the TrueType slot for a missing character, so it serves as "the font lacks
    // this".
    EXPECT_NE(font->GlyphIndex('A'), 0);
    EXPECT_EQ(font->GlyphIndex(0x65E5), 0) << "DejaVu Sans has no kanji";
}

TEST_F(TextLayoutTest, UpperLeftPutsTheFirstBaselineOneAscentBelowTheTop) {
    TextSettings s;
    s.fontSize = 20.48f;  // one font unit = 0.01 units
    // The rectangle's left edge is 10 and its top is 100, so the first pen belongs at x = 10 and y
    // = 100 - 19.01 = 80.99.
    layout.Build(*font, "Hi", s, Rect(10, 0, 500, 100));
    ASSERT_EQ(layout.glyphs().size(), 2u);
    EXPECT_NEAR(layout.glyphs()[0].pen.x, 10, 1e-4f);
    EXPECT_NEAR(layout.glyphs()[0].pen.y, 100 - 19.01f, 1e-3f);
    EXPECT_NEAR(layout.height(), 19.01f + 4.83f, 1e-3f);
}

struct AlignCase {
    const char* name;
    TextAnchor anchor;
    float left;      // expected pen x of the first glyph, given the line width w
    float baseline;  // expected baseline
};

TEST_F(TextLayoutTest, AlignmentPlacesTheLineInTheRectangle) {
    TextSettings s;
    s.fontSize = 20.48f;
    const Rect r(0, 0, 300, 100);
    s.wrap = HorizontalWrapMode::Overflow;
    // This first layout only measures the line; the right-aligned and centred rows need its width.
    layout.Build(*font, "Hello", s, r);
    const float w = layout.width();
    // The descent is negative, so the line is 19.01 + 4.83 = 23.84 tall. Centred on 50 its top is
    // at 61.92 and its baseline at 61.92 - 19.01 = 42.91. Lower alignment rests the descent on the
    // bottom edge, which puts the baseline at 4.83.
    const float ascent = 19.01f, descent = -4.83f;
    const AlignCase cases[] = {
        {"upper left", TextAnchor::UpperLeft, 0, 100 - ascent},
        {"upper right", TextAnchor::UpperRight, 300 - w, 100 - ascent},
        {"middle centre", TextAnchor::MiddleCenter, (300 - w) / 2, 50 + (ascent - descent) / 2 - ascent},
        {"lower left", TextAnchor::LowerLeft, 0, -descent},
        {"lower right", TextAnchor::LowerRight, 300 - w, -descent},
    };
    for (const AlignCase& c : cases) {
        s.alignment = c.anchor;
        layout.Build(*font, "Hello", s, r);
        EXPECT_NEAR(layout.glyphs()[0].pen.x, c.left, 1e-3f) << c.name;
        EXPECT_NEAR(layout.glyphs()[0].pen.y, c.baseline, 1e-3f) << c.name;
    }
}

TEST_F(TextLayoutTest, WrapBreaksAtTheLastSpaceThatFits) {
    TextSettings s;
    s.fontSize = 20;
    s.wrap = HorizontalWrapMode::Overflow;
    layout.Build(*font, "aaa bbb", s, Rect(0, 0, 1e6f, 100));
    const float twoWords = layout.width();

    s.wrap = HorizontalWrapMode::Wrap;
    // The extra unit absorbs rounding but is narrower than a space, so the space after "bbb" hangs
    // past the edge and still must not push "bbb" down.
    layout.Build(*font, "aaa bbb ccc", s, Rect(0, 0, twoWords + 1, 100));
    ASSERT_EQ(layout.lineCount(), 2);
    EXPECT_NEAR(layout.width(), twoWords, 1e-3f) << "the space that ends line one adds no width";
    // Index 8 is the first 'c' because spaces get entries too, even the one that ends a line:
    // "aaa" is 0 to 2, a space 3, "bbb" 4 to 6, a space 7.
    const TextLayout::Placed& c = layout.glyphs()[8];
    EXPECT_EQ(c.glyph, font->GlyphIndex('c'));
    EXPECT_NEAR(c.pen.x, 0, 1e-4f) << "line two starts at the left edge";
    EXPECT_NEAR(layout.glyphs()[0].pen.y - c.pen.y, layout.lineHeight(), 1e-3f);

    s.wrap = HorizontalWrapMode::Overflow;
    layout.Build(*font, "aaa bbb ccc", s, Rect(0, 0, twoWords + 1, 100));
    EXPECT_EQ(layout.lineCount(), 1) << "overflow never wraps";
}

TEST_F(TextLayoutTest, AWordWiderThanTheRectangleBreaksBetweenCharacters) {
    TextSettings s;
    s.fontSize = 20;
    const float a = Advance('a', 20);
    // Room for three letters and a little slack, less than a fourth needs. With no space to break
    // at, glyph 3 has to open the second line.
    layout.Build(*font, "aaaaaaa", s, Rect(0, 0, a * 3 + 0.5f, 100));
    EXPECT_EQ(layout.lineCount(), 3);  // 3 + 3 + 1
    EXPECT_NEAR(layout.glyphs()[3].pen.x, 0, 1e-4f);
}

TEST_F(TextLayoutTest, AWordMovedDownStillBreaksWhenItOutgrowsTheLine) {
    TextSettings s;
    s.fontSize = 20;
    // "i MM" in 1.5 em: "i M" fits (0.28 + 0.32 + 0.86 em), the second M moves the word down, and
    // "MM" (1.73 em) is still too wide, so the second M takes a line of its own.
    const float width = 30;
    // These two assertions guard the premise of the test: with a font of other widths it would
    // fail here and not quietly check a different case.
    ASSERT_LE(Advance('i', 20) + Advance(' ', 20) + Advance('M', 20), width);
    ASSERT_GT(2 * Advance('M', 20), width);
    // The lines come out as "i ", "M" and "M": moving the word down is followed by a second fit
    // check on the new line.
    layout.Build(*font, "i MM", s, Rect(0, 0, width, 100));
    EXPECT_EQ(layout.lineCount(), 3);
    for (const TextLayout::Placed& p : layout.glyphs())
        EXPECT_LE(p.pen.x + p.advance, width + 1e-3f);
}

TEST_F(TextLayoutTest, NewlineStartsALineOneLineHeightDown) {
    TextSettings s;
    s.fontSize = 20.48f;
    s.lineSpacing = 2;
    layout.Build(*font, "a\nb", s, Rect(0, 0, 100, 100));
    ASSERT_EQ(layout.lineCount(), 2);
    // The newline makes no entry of its own, unlike a space, so three characters give two glyphs.
    ASSERT_EQ(layout.glyphs().size(), 2u);
    // DejaVu Sans has no line gap: a line is ascent - descent = 23.84 units, doubled.
    EXPECT_NEAR(layout.glyphs()[0].pen.y - layout.glyphs()[1].pen.y, 2 * 23.84f, 1e-3f);
}

TEST_F(TextLayoutTest, MissingCharactersKeepABoxSizedPlace) {
    TextSettings s;
    s.fontSize = 20;
    s.wrap = HorizontalWrapMode::Overflow;
    // The literal is split because 'b' is a hex digit and would otherwise be read as part of the
    // \xAC escape.
    layout.Build(*font,
                 "a\xE6\x97\xA5\xE6\x9C\xAC"
                 "b",
                 s, Rect(0, 0, 500, 100));  // a日本b
    // One entry per code point, not per byte: the eight bytes hold four characters.
    ASSERT_EQ(layout.glyphs().size(), 4u);
    EXPECT_FALSE(layout.glyphs()[0].missing);
    EXPECT_TRUE(layout.glyphs()[1].missing);
    EXPECT_TRUE(layout.glyphs()[2].missing);
    EXPECT_FALSE(layout.glyphs()[3].missing);
    // 'b' after 'a' and two boxes of 0.6 em each.
    EXPECT_NEAR(layout.glyphs()[3].pen.x, Advance('a', 20) + 2 * 12, 1e-3f);
}

TEST_F(TextLayoutTest, UnspacedJapaneseWrapsBetweenCharacters) {
    TextSettings s;
    s.fontSize = 20;
    // Ten characters of 12 units each in 50 units: four per line.
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += "\xE3\x81\x82";  // あ
    // Four boxes take 48 units and a fifth would need 60, so the lines hold 4, 4 and 2 characters
    // although the text has no spaces.
    layout.Build(*font, text, s, Rect(0, 0, 50, 100));
    EXPECT_EQ(layout.lineCount(), 3);
}

TEST(FontLoad, MissingOrBrokenFilesSayWhy) {
    std::string error;
    EXPECT_FALSE(Font::Load("/no/such/font.ttf", error));
    EXPECT_EQ(error, "/no/such/font.ttf: not found");
    const std::string notAFont = (std::filesystem::temp_directory_path() / "sg-not-a-font.ttf").string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load opens the file.
    std::ofstream(notAFont) << "plain text, not a font";
    // The error string still holds the previous message, so the check below also shows that a
    // failing load overwrites it.
    EXPECT_FALSE(Font::Load(notAFont, error));
    EXPECT_EQ(error, notAFont + ": not a TrueType font");
    std::filesystem::remove(notAFont);
}

}  // namespace
}  // namespace sgtest
