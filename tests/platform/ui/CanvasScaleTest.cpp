#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiFixture.h"

namespace sgtest {
namespace {

using namespace platform;

// The phone's 810 x 1755 laid out for 405 x 878: the width ratio is exactly 2, the height ratio
// 1755 / 878 = 1.998861; a half-way match is their geometric mean, sqrt(2 * 1.998861) = 1.999430.
struct ScaleCase {
    const char* name;
    Vector2 screen, reference;
    float match;
    float scale;
};
const ScaleCase kScaleCases[] = {
    {"phone, match width", {810, 1755}, {405, 878}, 0, 2.0f},
    {"phone, match height", {810, 1755}, {405, 878}, 1, 1.998861f},
    {"phone, half way", {810, 1755}, {405, 878}, 0.5f, 1.999430f},
    {"reference size itself", {405, 878}, {405, 878}, 0.5f, 1.0f},
    // Twice as wide and half as tall: a half-way match cancels out.
    {"wide and short", {810, 439}, {405, 878}, 0.5f, 1.0f},
    {"match above 1 is clamped", {810, 1755}, {405, 878}, 3, 1.998861f},
};

TEST(CanvasScale, ScaleForBlendsWidthAndHeightRatios) {
    for (const ScaleCase& c : kScaleCases)
        EXPECT_NEAR(Canvas::ScaleFor(c.screen, c.reference, c.match), c.scale, 1e-5f) << c.name;
}

// A panel anchored to the top centre, 300 x 100 units, its centre 60 units below the top:
// at 810 x 1755 (scale 2) it spans x 105..705 and its top is 2 * 10 = 20 pixels under the
// screen's top (1735); at 405 x 878 (scale 1) x 52.5..352.5 and the top at 868.
struct ScreenCase {
    const char* name;
    int width, height;
    float left, right, top, bottom;
};
const ScreenCase kScreenCases[] = {
    {"810 x 1755", 810, 1755, 105, 705, 1735, 1535},
    {"405 x 878", 405, 878, 52.5f, 352.5f, 868, 768},
};

TEST_F(UiTest, ReferenceResolutionScalesTheSameLayoutToEachScreen) {
    for (const ScreenCase& c : kScreenCases) {
        Screen::SetResolution(c.width, c.height, false);
        SceneObject& canvas = AddCanvas({405, 878}, 0);
        SceneObject& panel = AddElement(canvas, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {300, 100}, {0, -60});
        Frame();
        const platform::Rect r = WorldRect(panel);
        EXPECT_NEAR(r.x, c.left, 1e-2f) << c.name;
        EXPECT_NEAR(r.x + r.width, c.right, 1e-2f) << c.name;
        EXPECT_NEAR(r.y + r.height, c.top, 1e-2f) << c.name;
        EXPECT_NEAR(r.y, c.bottom, 1e-2f) << c.name;
        const platform::Rect whole = WorldRect(canvas);
        EXPECT_NEAR(whole.width, static_cast<float>(c.width), 1e-2f)
            << c.name << ": the canvas covers the screen";
        EXPECT_NEAR(whole.height, static_cast<float>(c.height), 1e-2f) << c.name;
        DestroyImmediate(canvas);
    }
}

TEST_F(UiTest, CanvasRefitsWhenTheScreenChanges) {
    Screen::SetResolution(810, 1755, false);
    SceneObject& canvas = AddCanvas({405, 878}, 0);
    SceneObject& corner = AddElement(canvas, {1, 0}, {1, 0}, {1, 0}, {50, 50}, {0, 0});
    Frame();
    EXPECT_NEAR(WorldRect(corner).x, 810 - 100, 1e-2f);
    Screen::SetResolution(405, 878, false);
    Frame();
    EXPECT_NEAR(WorldRect(corner).x, 405 - 50, 1e-2f);
    EXPECT_NEAR(canvas.GetComponent<Canvas>()->scaleFactor(), 1.0f, 1e-5f);
}

TEST_F(UiTest, NestedCanvasKeepsItsParentsLayoutAndBatchesApart) {
    Screen::SetResolution(810, 1755, false);
    SceneObject& root = AddCanvas({405, 878}, 0);
    AddElement(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}).AddComponent<Image>();
    SceneObject& nested = AddElement(root, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, "Nested");
    nested.AddComponent<Canvas>();
    AddElement(nested, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}).AddComponent<Image>();
    AddElement(nested, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {0, 0}).AddComponent<Image>();
    Frame();
    // 100 x 50 units from (10, 20) at the root's scale of 2: pixels (20, 40) to (220, 140).
    const platform::Rect r = WorldRect(nested);
    EXPECT_NEAR(r.x, 20, 1e-3f);
    EXPECT_NEAR(r.y, 40, 1e-3f);
    EXPECT_NEAR(r.width, 200, 1e-3f);
    EXPECT_NEAR(r.height, 100, 1e-3f);
    EXPECT_EQ(root.GetComponent<Canvas>()->batchCount(), 1) << "the nested images are not the root's";
    EXPECT_EQ(nested.GetComponent<Canvas>()->batchCount(), 1);
}

TEST_F(UiTest, CanvasOnAPlainTransformSaysWhyItCannotLayOut) {
    SceneObject& o = scene().CreateObject("Flat Canvas");
    o.AddComponent<Canvas>();
    Frames(2);
    EXPECT_TRUE(log.HasError("[UI] Canvas 'Flat Canvas' cannot lay out: its object has a plain transform"))
        << log.Dump();
    EXPECT_EQ(log.CountErrors(), 1) << "said once, not every frame";
}

}  // namespace
}  // namespace sgtest
