/*
 * Builds canvases and rect-transform elements in the test scene, renders them offscreen and judges
 * the result by its pixels. A pixel test puts its objects into the scene, calls Draw, and only
 * then asks Pixel or CountNear, because both read the copy of the screen that the last Draw
 * stored. Changes made to the scene after that show up at the next Draw. Colours are compared by
 * red, green and blue; alpha takes no part.
 */
#include "tests/platform/ui/UiFixture.h"

#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/host/OffscreenContext.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"

namespace sgtest {

using namespace platform;

SceneObject& UiTest::AddCanvas(Vector2 reference, float match) {
    SceneObject& o = scene().CreateObjectWith<RectTransform>("Canvas");
    Canvas& c = o.AddComponent<Canvas>();
    c.referenceResolution(reference);
    c.matchWidthOrHeight(match);
    return o;
}

SceneObject& UiTest::AddElement(SceneObject& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                                Vector2 sizeDelta, Vector2 anchoredPosition, const std::string& name) {
    SceneObject& o = scene().CreateObjectWith<RectTransform>(name, &parent);
    Rect(o).SetLayout(anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition);
    return o;
}

// The cast to a reference throws std::bad_cast when the object has a plain transform, so pass
// objects that were created with a RectTransform, as AddCanvas and AddElement do.
RectTransform& UiTest::Rect(SceneObject& o) {
    return dynamic_cast<RectTransform&>(o.transform());
}

platform::Rect UiTest::WorldRect(SceneObject& o) {
    Vector3 c[4];
    Rect(o).GetWorldCorners(c);
    // Corners 0 and 2 lie diagonally opposite, so their difference is the size: (0, 1615) and
    // (810, 1755) give x 0, y 1615, width 810, height 140.
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

void UiPixelTest::SetUp() {
    std::string error;
    // The skip returns from SetUp, and googletest then leaves out the test body but still calls
    // TearDown.
    if (!OffscreenContext::EnsureAttached(error))
        GTEST_SKIP() << "EGL cannot initialise here: " << error;
    Screen::SetResolution(kWidth, kHeight, false);
    Ref<SceneObject> cam = SceneObject::Create("Camera");
    cam->transform().position({0, 0, -10});
    cam->AddComponent<Camera>().backgroundColor(background);
}

void UiPixelTest::TearDown() {
    RenderDevice::Detach();
}

void UiPixelTest::Draw() {
    Frame();
    _screen.clear();
    ASSERT_TRUE(RenderDevice::ReadScreenPixels(_screen, _screenW, _screenH));
}

Color UiPixelTest::Pixel(int x, int y) const {
    // Before the first Draw the stored size is 0 x 0, so every coordinate ends here instead of
    // indexing an empty buffer.
    if (x < 0 || y < 0 || x >= _screenW || y >= _screenH)
        return Color::clear();
    // Four bytes per pixel, row after row: on a screen 128 wide, pixel (10, 30) starts at byte (30
    // * 128 + 10) * 4 = 15400.
    const unsigned char* p = &_screen[(static_cast<std::size_t>(y) * _screenW + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

int UiPixelTest::CountNear(Color color, int x0, int y0, int x1, int y1, float tolerance) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Color p = Pixel(x, y);
            if (std::fabs(p.r - color.r) <= tolerance && std::fabs(p.g - color.g) <= tolerance &&
                std::fabs(p.b - color.b) <= tolerance)
                ++n;
        }
    return n;
}

::testing::AssertionResult NearRgb(Color expected, Color actual, float tolerance) {
    if (std::fabs(expected.r - actual.r) <= tolerance && std::fabs(expected.g - actual.g) <= tolerance &&
        std::fabs(expected.b - actual.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected rgb " << expected << ", got " << actual;
}

}  // namespace sgtest
