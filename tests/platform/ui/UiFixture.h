#pragma once
// UI fixtures: an engine with helpers that build a canvas and rect-transform elements, and a
// pixel variant with the offscreen context attached (detached again afterwards, so later tests
// of the same binary see no context), a camera clearing the screen and a screen read-back.

#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

namespace sgtest {

class UiTest : public EngineTest {
protected:
    // A root object with a rect transform and a canvas; (0, 0) reference: one unit per pixel.
    platform::SceneObject& AddCanvas(platform::Vector2 reference = {0, 0}, float match = 0);
    // A child of `parent` with a rect transform laid out by the five values.
    platform::SceneObject& AddElement(platform::SceneObject& parent, platform::Vector2 anchorMin,
                                      platform::Vector2 anchorMax, platform::Vector2 pivot,
                                      platform::Vector2 sizeDelta, platform::Vector2 anchoredPosition,
                                      const std::string& name = "Element");
    static platform::RectTransform& Rect(platform::SceneObject& o);
    // World corners as a rectangle (for elements without rotation).
    static platform::Rect WorldRect(platform::SceneObject& o);
};

class UiPixelTest : public UiTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Renders one frame and reads the screen back; (x, y) from the bottom-left.
    void Draw();
    platform::Color Pixel(int x, int y) const;
    // Pixels within `tolerance` of `color` in the rectangle [x0, x1) x [y0, y1).
    int CountNear(platform::Color color, int x0, int y0, int x1, int y1, float tolerance = 0.1f) const;

    static constexpr int kWidth = 128;
    static constexpr int kHeight = 128;
    platform::Color background{0, 0, 0.2f, 1};
    std::vector<unsigned char> _screen;
    int _screenW = 0;
    int _screenH = 0;
};

::testing::AssertionResult NearRgb(platform::Color expected, platform::Color actual,
                                   float tolerance = 2.0f / 255.0f);

}  // namespace sgtest
