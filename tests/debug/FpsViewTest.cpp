// The FPS view's two figures, worked by hand: the average is 1 / the smoothed frame time, the
// spike rate 1 / the eighth root of the smoothed eighth powers, both smoothed by 0.05 a frame.

#include <gtest/gtest.h>

#include "debug/FpsView.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SetFields.h"

namespace {

using namespace platform;
using Debug::FpsView;

class FpsViewTest : public sgtest::EngineTest {
protected:
    FpsViewTest()
        : textObject(scene().CreateObjectWith<RectTransform>("Fps")),
          text(textObject.AddComponent<Text>()),
          view(textObject.AddComponent<FpsView>()) {
        EXPECT_TRUE(sgtest::SetFields(view, R"({"text": {"ref": "fps"}})", {{"fps", &textObject}}));
    }

    SceneObject& textObject;
    Text& text;
    FpsView& view;
};

TEST_F(FpsViewTest, ASteadySixtyFramesASecondShowsSixtyOnBothLines) {
    // After n frames both smoothed values are (1 - 0.95^n) of the steady one: 400 frames leave
    // both figures within 0.01 of 60.
    Frames(400, 1.0f / 60.0f);
    EXPECT_EQ(text.text(), "AVG: 60.0\nSPK: 60.0");
}

TEST_F(FpsViewTest, OneLongFrameLowersTheSpikeFigureFarMoreThanTheAverage) {
    Frames(400, 1.0f / 60.0f);
    Frame(0.25f);  // below the engine's longest frame of 1/3 s
    // Average: 1/60 + (0.25 - 1/60) x 0.05 = 0.0283333 s, 35.3 fps.
    // Spike: 0.05 x 0.25^8 = 7.629e-7 (the 1/60 s frames add 6e-15), eighth root 0.171914 s, 5.8 fps.
    EXPECT_EQ(text.text(), "AVG: 35.3\nSPK: 5.8");
}

TEST_F(FpsViewTest, HiddenItKeepsSmoothingSoTheFiguresAreCurrentWhenShown) {
    Frames(400, 1.0f / 60.0f);
    view.Hide();
    EXPECT_FALSE(text.enabled());
    Frames(400, 1.0f / 30.0f);
    EXPECT_EQ(text.text(), "AVG: 60.0\nSPK: 60.0") << "a hidden view leaves its text alone";
    view.Show();
    EXPECT_TRUE(text.enabled());
    Frame(1.0f / 30.0f);
    EXPECT_EQ(text.text(), "AVG: 30.0\nSPK: 30.0");
}

TEST_F(FpsViewTest, InterpolationIsClampedToOneAtMost) {
    ASSERT_TRUE(sgtest::SetFields(view, R"({"interpolation": 4})"));
    Frame(0.1f);
    EXPECT_EQ(text.text(), "AVG: 10.0\nSPK: 10.0") << "a factor of 1 takes the newest frame whole";
}

}  // namespace
