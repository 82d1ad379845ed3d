#include "platform/render/MipChain.h"

#include <gtest/gtest.h>

#include "platform/core/ObjectRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "tests/platform/render/RenderFixture.h"

namespace sgtest {
namespace {

using namespace platform;

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

// Levels worked by hand: each pixel is the rounded mean of its 2 x 2 block, a block that runs
// past an odd edge repeats the edge pixel, and sizes halve and floor (never below 1).
struct HalveCase {
    const char* name;
    int width, height;
    std::vector<Color32> src;
    int halfWidth, halfHeight;
    std::vector<Color32> expected;
};

TEST(MipChainTest, EachLevelIsTheMeanOfTheBlocksAboveIt) {
    const std::vector<HalveCase> cases = {
        {"checker 2x2 to grey", 2, 2, {kBlack, kWhite, kWhite, kBlack}, 1, 1, {{128, 128, 128, 255}}},
        {"4x2 keeps its columns apart",
         4,
         2,
         {kBlack, kBlack, kWhite, kWhite, kBlack, kBlack, kWhite, kWhite},
         2,
         1,
         {kBlack, kWhite}},
        {"channels apart, rounded half up",
         2,
         2,
         {{1, 10, 0, 0}, {2, 10, 0, 0}, {2, 10, 0, 255}, {2, 11, 3, 0}},
         1,
         1,
         // r 7/4 = 1.75, g 41/4 = 10.25, b 3/4 = 0.75, a 255/4 = 63.75
         {{2, 10, 1, 64}}},
        {"3x3 drops its last row and column",
         3,
         3,
         {kBlack, kWhite, kWhite, kWhite, kBlack, kWhite, kWhite, kWhite, kWhite},
         1,
         1,
         {{128, 128, 128, 255}}},
        {"1x4 column pairs its rows",
         1,
         4,
         {kBlack, kWhite, kWhite, kWhite},
         1,
         2,
         {{128, 128, 128, 255}, kWhite}},
    };
    for (const HalveCase& c : cases) {
        int w = c.width, h = c.height;
        std::vector<Color32> dst;
        ASSERT_TRUE(HalveMipLevel(c.src, w, h, dst)) << c.name;
        EXPECT_EQ(c.halfWidth, w) << c.name;
        EXPECT_EQ(c.halfHeight, h) << c.name;
        ASSERT_EQ(c.expected.size(), dst.size()) << c.name;
        for (std::size_t i = 0; i < dst.size(); ++i) {
            const Color32 e = c.expected[i], a = dst[i];
            EXPECT_TRUE(e == a) << c.name << " pixel " << i << ": expected " << int(e.r) << "," << int(e.g)
                                << "," << int(e.b) << "," << int(e.a) << " got " << int(a.r) << ","
                                << int(a.g) << "," << int(a.b) << "," << int(a.a);
        }
    }
}

TEST(MipChainTest, TheChainEndsAtOnePixelAfterAsManyLevelsAsTheTextureCounts) {
    Texture2D tex(64, 16);
    std::vector<Color32> level = tex.GetPixels32(), next;
    int w = 64, h = 16, levels = 1;
    while (HalveMipLevel(level, w, h, next)) {
        level.swap(next);
        ++levels;
    }
    // 64, 32, 16, 8, 4, 2, 1 across; the height reaches 1 after two levels and stays there.
    EXPECT_EQ(7, levels);
    EXPECT_EQ(tex.mipmapCount(), levels);
    EXPECT_EQ(1, w);
    EXPECT_EQ(1, h);
}

class MipChainRenderTest : public RenderTest {};

// A one-texel black and white checker repeated 8 times across a quad that fills the 64 x 64
// view: every screen pixel covers 8 x 8 texels, so the sampler reads level 3, whose texels are
// all the mean grey (128). A chain with levels missing is incomplete and samples black; level 0
// alone would alias to black or white.
TEST_F(MipChainRenderTest, AMinifiedCheckerSamplesTheUploadedGreyLevels) {
    Ref<Texture2D> tex = New<Texture2D>(64, 64, TextureFormat::RGBA32, true);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            tex->SetPixel(x, y, (x + y) % 2 ? Color::white() : Color::black());
    tex->Apply();
    tex->filterMode(FilterMode::Trilinear);
    AddCamera({0, 0, -10}, Color::red(), true).orthographicSize(0.5f);
    SceneObject& quad = AddShape(PrimitiveType::Quad, {0, 0, 0}, Color::white());
    Ref<Material> m = quad.GetComponent<MeshRenderer>()->sharedMaterial();
    m->mainTexture(tex);
    m->mainTextureScale({8, 8});
    Draw();
    const Color grey(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1);
    for (int x : {5, 31, 58})
        EXPECT_TRUE(SameRgb(grey, ScreenPixel(x, 32), 3.0f / 255)) << "at x = " << x;
}

}  // namespace
}  // namespace sgtest
