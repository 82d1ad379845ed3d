// Fades driven frame by frame at 10 frames a second of game time, with the alphas worked out
// from the fade's rule: alpha = start + time x (to - start) / duration, then exactly `to`.

#include <gtest/gtest.h>

#include <vector>

#include "kit/views/ui/FadeView.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SetFields.h"

namespace {

using namespace platform;
using Corvix::Scripts::Views::Ui::FadeView;

class FadeViewTest : public sgtest::EngineTest {
protected:
    FadeViewTest()
        : host(scene().CreateObjectWith<RectTransform>("Fade")),
          root(scene().CreateObjectWith<RectTransform>("Panel", &host)),
          group(root.AddComponent<CanvasGroup>()),
          view(host.AddComponent<FadeView>()) {
        EXPECT_TRUE(sgtest::SetFields(view, R"({"_root": {"ref": "root"}, "_canvasGroup": {"ref": "root"}})",
                                      {{"root", &root}}));
    }

    // Starts the fade on the view and records (alpha, shown) after the start and each frame.
    struct Step {
        float alpha;
        bool shown;
    };
    std::vector<Step> Fade(bool active, float duration, int frames) {
        std::vector<Step> steps;
        view.StartRoutine(view.CoFade(active, duration));
        steps.push_back({group.alpha(), root.activeSelf()});
        for (int i = 0; i < frames; ++i) {
            Frame(0.1f);
            steps.push_back({group.alpha(), root.activeSelf()});
        }
        return steps;
    }
    static void ExpectSteps(const std::vector<Step>& actual, const std::vector<Step>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i].alpha, expected[i].alpha, 1e-5f) << "step " << i;
            EXPECT_EQ(actual[i].shown, expected[i].shown) << "step " << i;
        }
    }

    SceneObject& host;
    SceneObject& root;
    CanvasGroup& group;
    FadeView& view;
};

TEST_F(FadeViewTest, FadingInFromHalfShowsTheRootAndRisesOnePerSecondToExactlyOne) {
    root.SetActive(false);
    group.alpha(0.5f);
    // The start step reads a frame time of 0 (none has passed yet), then 0.1 s a frame. Five
    // float 0.1s sum to exactly 0.5, which still passes time <= 0.5: the sixth frame runs the
    // loop once more (time 0.6, alpha 1.1) before the seventh sets exactly 1.
    ExpectSteps(Fade(true, 0.5f, 7), {{0.5f, true},
                                      {0.6f, true},
                                      {0.7f, true},
                                      {0.8f, true},
                                      {0.9f, true},
                                      {1.0f, true},
                                      {1.1f, true},
                                      {1.0f, true}});
    EXPECT_EQ(group.alpha(), 1.0f);
}

TEST_F(FadeViewTest, FadingOutKeepsTheRootShownUntilTheEndAndThenHidesItAtZero) {
    const std::vector<Step> steps = Fade(false, 0.3f, 6);
    for (std::size_t i = 0; i + 1 < steps.size() && steps[i].alpha > 0; ++i)
        EXPECT_TRUE(steps[i].shown) << "step " << i;
    EXPECT_FALSE(steps.back().shown);
    EXPECT_EQ(steps.back().alpha, 0.0f);
    EXPECT_NEAR(steps[2].alpha, 1.0f - 0.2f / 0.3f, 1e-5f);
}

TEST_F(FadeViewTest, TheFadeStartsFromTheGroupsAlphaClampedAndAZeroDurationJumpsToTheEnd) {
    group.alpha(1.7f);
    ExpectSteps(Fade(false, 0, 1), {{0, false}, {0, false}});
    group.alpha(-2);
    ExpectSteps(Fade(true, -1, 0), {{1, true}});
}

TEST_F(FadeViewTest, SetActiveAndSetAlphaReachTheRootAndTheGroup) {
    view.SetActive(false);
    EXPECT_FALSE(root.activeSelf());
    view.SetActive(true);
    EXPECT_TRUE(root.activeSelf());
    view.SetAlpha(0.25f);
    EXPECT_EQ(group.alpha(), 0.25f);
}

}  // namespace
