/*
 * Checks the silhouette tool in two layers. The option and strip tests work on plain values and
 * need no graphics, while the SilhouetteToolTest fixture attaches an offscreen context, roots the
 * resource store and draws the shipped character through SilhouetteRenderer. The drawn tests load
 * a character and state first, then read RGBA bytes back from Draw, four per pixel. Failures are
 * checked through the text left in `error`, so rewording a message can break a test here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "platform/host/OffscreenContext.h"
#include "tests/support/EngineTest.h"
#include "tools/silhouette/SilhouetteOptions.h"
#include "tools/silhouette/SilhouetteRenderer.h"

namespace sgtest {
namespace {

using namespace platform;

TEST(SilhouetteOptionsTest, StripSpreadsTimesEvenlyFromStartToEnd) {
    SilhouetteOptions o;
    std::string error;
    // Nine frames leave eight gaps, so the step is 1/8 = 0.125 and the last time is 8 * 0.125 = 1.
    // ASSERT stops here on a failed parse, before the loop indexes a list that may be too short.
    ASSERT_TRUE(SilhouetteOptions::Parse({"--strip", "9", "--out", "a.png"}, o, error)) << error;
    ASSERT_EQ(o.times.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(o.times[i], 0.125f * static_cast<float>(i));
    // Neither the character nor the state was given, so these two lines pin the defaults.
    EXPECT_EQ(o.characterPath, "Characters/Player");
    EXPECT_EQ(o.state, "Sample_Jump");
}

TEST(SilhouetteOptionsTest, RefusesWhatCannotBeDrawn) {
    struct Row {
        std::vector<std::string> args;
        const char* error;
    };
    // Each row pairs an argument list with a piece of the message it must produce. Rows that test
    // a value also pass --out and a time where needed, so that the fault under test is the one
    // reported.
    const Row rows[] = {
        {{"--time", "0.5"}, "--out FILE.png is required"},
        {{"--out", "a.png"}, "give at least one --time or a --strip"},
        {{"--time", "1.5", "--out", "a.png"}, "--time takes a number from 0 to 1, got '1.5'"},
        {{"--time", "half", "--out", "a.png"}, "--time takes a number from 0 to 1, got 'half'"},
        {{"--strip", "1", "--out", "a.png"}, "--strip takes a whole number from 2 to 64, got '1'"},
        {{"--strip", "3", "--time", "0", "--out", "a.png"}, "--strip and --time cannot be combined"},
        {{"--size", "8", "--time", "0", "--out", "a.png"}, "--size takes a whole number of pixels from 16"},
        {{"--time"}, "--time needs a value"},
        {{"--colour", "red"}, "unknown flag '--colour'"},
    };
    for (const Row& row : rows) {
        // Fresh options and an empty error for each row, so a message from the row before cannot
        // satisfy the search.
        SilhouetteOptions o;
        std::string error;
        EXPECT_FALSE(SilhouetteOptions::Parse(row.args, o, error)) << row.error;
        // A substring match, so a row may give just the start of a message: the --size row stops
        // before the upper limit and leaves it free to change.
        EXPECT_NE(error.find(row.error), std::string::npos)
            << "expected '" << row.error << "', got '" << error << "'";
    }
}

TEST(SilhouetteStripTest, FramesSitSideBySideInTimeOrder) {
    // Two 2 x 2 frames, the first all 10s and the second all 20s: each strip row is 10 10 20 20.
    std::vector<unsigned char> a(16, 10), b(16, 20), strip;
    // The arguments after the pixels are the frame size, the frame's index and the frame count.
    // The strip starts out empty and must end at 2 frames * 16 bytes = 32.
    CopyIntoStrip(a, 2, 0, 2, strip);
    CopyIntoStrip(b, 2, 1, 2, strip);
    ASSERT_EQ(strip.size(), 32u);
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(strip[static_cast<std::size_t>(row * 16 + x * 4)], x < 2 ? 10 : 20) << row << "," << x;
}

// The shipped character drawn by the tool: the eighths of the jump must be shapes a player can
// tell apart, so every pair of frames differs in a good share of the pixels either one covers.
class SilhouetteToolTest : public EngineTest {
protected:
    void SetUp() override {
        std::string error;
        // Without a usable context the drawn tests are skipped, not failed. The skip returns from
        // SetUp at once and the test body does not run, but TearDown still does.
        if (!OffscreenContext::EnsureAttached(error))
            GTEST_SKIP() << "EGL cannot initialise here: " << error;
        Resources::SetRoot(SG_DEFAULT_RESOURCES);
    }
    void TearDown() override { Resources::UnloadAll(); }

    static constexpr int kSize = 96;
    // Covered pixels of a frame: alpha over half.
    static std::vector<bool> Mask(const std::vector<unsigned char>& rgba) {
        std::vector<bool> m(rgba.size() / 4);
        // Alpha is the fourth byte of a pixel: pixel 2 is read from byte 2 * 4 + 3 = 11.
        for (std::size_t i = 0; i < m.size(); ++i)
            m[i] = rgba[i * 4 + 3] > 127;
        return m;
    }
};

TEST_F(SilhouetteToolTest, EighthsOfTheJumpAreClearlyDifferentShapes) {
    SilhouetteRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Load("Characters/Player", "Sample_Jump", error)) << error;
    std::vector<std::vector<bool>> masks;
    std::vector<unsigned char> frame;
    // k / 8.0f divides as float; the integer k / 8 would give 0 for the first eight frames.
    for (int k = 0; k <= 8; ++k) {
        ASSERT_TRUE(renderer.Draw(k / 8.0f, kSize, false, frame, error)) << error;
        masks.push_back(Mask(frame));
        int covered = 0;
        for (bool b : masks.back())
            covered += b ? 1 : 0;
        // The body is roughly 0.5 m^2 of a 2.9 m square view: a few per cent of the frame.
        EXPECT_GT(covered, kSize * kSize / 50) << "time " << k / 8.0f << " shows the body";
        // With 96 * 96 = 9216 pixels the bounds are 184 and 2304. A body of 0.5 m^2 in 2.9 * 2.9 =
        // 8.41 m^2 covers about 6%, or some 550 pixels, well inside both.
        EXPECT_LT(covered, kSize * kSize / 4) << "time " << k / 8.0f << " is a silhouette, not a fill";
    }
    // Starting b at a + 1 visits each unordered pair once and skips comparing a frame with itself:
    // 9 * 8 / 2 = 36 pairs.
    for (std::size_t a = 0; a < masks.size(); ++a) {
        for (std::size_t b = a + 1; b < masks.size(); ++b) {
            int both = 0, either = 0;
            for (std::size_t i = 0; i < masks[a].size(); ++i) {
                both += masks[a][i] && masks[b][i] ? 1 : 0;
                either += masks[a][i] || masks[b][i] ? 1 : 0;
            }
            // Shared pixels over pixels covered by either frame. Two bodies of 500 pixels sharing
            // 400 give 400 / 600 = 0.67 and pass; sharing 420 gives 420 / 580 = 0.72 and fails.
            float overlap = static_cast<float>(both) / static_cast<float>(either);
            EXPECT_LT(overlap, 0.7f) << "times " << a / 8.0f << " and " << b / 8.0f << " look alike";
        }
    }
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(SilhouetteToolTest, BackgroundIsClearOrWhiteAndTheBodyFlatBlack) {
    SilhouetteRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Load("Characters/Player", "Sample_Jump", error)) << error;
    std::vector<unsigned char> clear, white;
    ASSERT_TRUE(renderer.Draw(0, kSize, false, clear, error)) << error;
    ASSERT_TRUE(renderer.Draw(0, kSize, true, white, error)) << error;
    // The corner is empty; the torso sits on the centre line about 1.3 m up, the view's centre.
    std::size_t corner = 0;
    // Row 48, column 48 of the 96-wide frame: (48 * 96 + 48) * 4 = 18624, the byte offset of that
    // pixel's red.
    std::size_t torso = (static_cast<std::size_t>(kSize / 2) * kSize + kSize / 2) * 4;
    EXPECT_EQ(clear[corner + 3], 0);
    EXPECT_EQ(white[corner], 255);
    EXPECT_EQ(white[corner + 3], 255);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(clear[torso + static_cast<std::size_t>(c)], 0) << "flat black, unlit";
        EXPECT_EQ(white[torso + static_cast<std::size_t>(c)], 0);
    }
    EXPECT_EQ(clear[torso + 3], 255);
}

TEST_F(SilhouetteToolTest, UnknownStateOrTemplateIsRefusedWithTheReason) {
    SilhouetteRenderer renderer;
    std::string error;
    EXPECT_FALSE(renderer.Load("Characters/Player", "Moonwalk", error));
    // `error` carries over to the second load below, but this message does not contain "Nobody",
    // so it cannot make that check pass by itself.
    EXPECT_NE(error.find("no state 'Moonwalk' on layer 0"), std::string::npos) << error;
    SilhouetteRenderer other;
    EXPECT_FALSE(other.Load("Characters/Nobody", "Sample_Jump", error));
    EXPECT_NE(error.find("Nobody"), std::string::npos) << error;
}

}  // namespace
}  // namespace sgtest
