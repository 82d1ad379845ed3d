// Fixed-time cross-fades: transition flags, next state and clip info, and the blended pose.
// Zero holds the spine at 0° and the hips at y = 1; Ninety holds 90° and y = 3 (speed 2, 1.5 s).

#include <gtest/gtest.h>

#include "platform/anim/AnimationClip.h"
#include "tests/platform/anim/AnimFixture.h"

using namespace platform;

namespace {

// Every test here starts from Zero at time 0, with the spine at 0° and the hips at 1. SetUp runs
// the update that applies the Play request, so a later cross-fade has a settled state to leave. If
// the character failed to load, the fatal assertion in SetUp keeps the test body from running.
class CrossFadeTest : public sgtest::AnimFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(stick) << log.Dump();
        animator().Play("Zero", 0, 0.0f);
        animator().Update(0);
    }
    // Gives the bare address of a clip. The tests only compare it with the clip an animator
    // reports and never read through it.
    const AnimationClip* ClipOf(const std::string& path) {
        return Resources::Load<AnimationClip>(path).get();
    }
};

TEST_F(CrossFadeTest, WeightsRiseLinearlyOverTheFixedTimeAndThePoseBlendsOnTheShortArc) {
    animator().CrossFadeInFixedTime("Ninety", 1.0f, 0);
    EXPECT_FALSE(animator().IsInTransition(0)) << "a request waits for an update";
    struct Row {
        // Seconds added by this row, not the total. The rows run on from each other, so the fade
        // of 1 s stands at 0, 0.25 and then 0.75, which are also the expected weights.
        float step;
        float nextWeight;
        float spineYaw;
        float hipsY;
    };
    // Slerp from 0° to 90° at weight w is 90w degrees; the hips lerp from 1 to 3.
    const Row rows[] = {{0.0f, 0.0f, 0.0f, 1.0f}, {0.25f, 0.25f, 22.5f, 1.5f}, {0.5f, 0.75f, 67.5f, 2.5f}};
    for (const Row& row : rows) {
        // The first step is 0: it starts the fade with the target at weight 0, so the pose is
        // still entirely Zero's.
        animator().Update(row.step);
        std::string name = "weight " + std::to_string(row.nextWeight);
        ASSERT_TRUE(animator().IsInTransition(0)) << name;
        std::vector<AnimatorClipInfo> current = animator().GetCurrentAnimatorClipInfo(0);
        std::vector<AnimatorClipInfo> next = animator().GetNextAnimatorClipInfo(0);
        ASSERT_EQ(current.size(), 1u);
        ASSERT_EQ(next.size(), 1u);
        EXPECT_EQ(current[0].clip().get(), ClipOf("Anim/Zero")) << name;
        EXPECT_EQ(next[0].clip().get(), ClipOf("Anim/Ninety")) << name;
        EXPECT_NEAR(next[0].weight(), row.nextWeight, 1e-5f) << name;
        // The two weights always add up to 1 during the fade: 0.25 for Ninety leaves 0.75 for
        // Zero.
        EXPECT_NEAR(current[0].weight(), 1.0f - row.nextWeight, 1e-5f) << name;
        EXPECT_NEAR(YawDegrees("Hips/Spine"), row.spineYaw, 1e-3f) << name;
        EXPECT_NEAR(bone("Hips").localPosition().y, row.hipsY, 1e-5f) << name;
        // The state being left stays current for the whole fade, even once the target outweighs it
        // at 0.75.
        EXPECT_TRUE(animator().GetCurrentAnimatorStateInfo(0).IsName("Zero")) << name;
    }
    // The next state runs at its own speed (2) from the fade's start: 0.75 s → 1.5 s of its 1.5 s clip.
    AnimatorStateInfo next = animator().GetNextAnimatorStateInfo(0);
    EXPECT_EQ(next.fullPathHash(), Animator::StringToHash("Base Layer.Ninety"));
    EXPECT_NEAR(next.normalizedTime(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(next.length(), 1.5f);
    EXPECT_FLOAT_EQ(next.speed(), 2.0f);
}

TEST_F(CrossFadeTest, TheTransitionEndsWhenItsTimeIsUpAndTheTargetBecomesCurrent) {
    // The last argument is where the target starts, in seconds of its clip and not as a fraction:
    // 0.3 s of 1.5 s.
    animator().CrossFadeInFixedTime("Ninety", 0.5f, 0, 0.3f);
    animator().Update(0);
    animator().Update(0.25f);
    EXPECT_TRUE(animator().IsInTransition(0));
    // The second 0.25 s brings the fade to exactly its 0.5 s, and reaching the duration is enough
    // to end it within this same update.
    animator().Update(0.25f);
    EXPECT_FALSE(animator().IsInTransition(0));
    AnimatorStateInfo info = animator().GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Ninety"));
    // Started 0.3 s into the clip, then 0.5 s at speed 2: 1.3 s of 1.5 s.
    EXPECT_NEAR(info.normalizedTime(), 1.3f / 1.5f, 1e-5f);
    // With the fade over there is no next state, which shows as hash 0, an empty clip list and a
    // count of 0.
    EXPECT_EQ(animator().GetNextAnimatorStateInfo(0).fullPathHash(), 0);
    EXPECT_TRUE(animator().GetNextAnimatorClipInfo(0).empty());
    EXPECT_EQ(animator().GetNextAnimatorClipInfoCount(0), 0);
    EXPECT_NEAR(YawDegrees("Hips/Spine"), 90.0f, 1e-3f);
    EXPECT_NEAR(bone("Hips").localPosition().y, 3.0f, 1e-5f);
}

TEST_F(CrossFadeTest, ACrossFadeIntoTheCurrentStateBlendsTheStateIntoItself) {
    animator().Play("Wave", 0, 0.5f);
    animator().Update(0);
    // The target is already current, but no fade is running, so the request is accepted and a
    // second pass of Wave starts at 0 beside the first.
    animator().CrossFadeInFixedTime("Wave", 1.0f, 0);
    // This one update both starts the fade and advances it by 0.5 s, so each side has moved on and
    // the weights are even.
    animator().Update(0.5f);
    ASSERT_TRUE(animator().IsInTransition(0));
    std::vector<AnimatorClipInfo> next = animator().GetNextAnimatorClipInfo(0);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].clip().get(), ClipOf("Anim/Wave"));
    // Current: 1.5 s → 67.5°; next from its start: 0.5 s → 22.5°; half way: 45°.
    EXPECT_NEAR(YawDegrees("Hips/Spine"), 45.0f, 1e-3f);
}

TEST_F(CrossFadeTest, PlayCancelsATransitionAndZeroDurationSwitchesAtOnce) {
    animator().CrossFadeInFixedTime("Ninety", 1.0f, 0);
    animator().Update(0.5f);
    ASSERT_TRUE(animator().IsInTransition(0));
    // Play drops the half-finished fade altogether: Wave becomes current at once, with no blend
    // from Zero or Ninety.
    animator().Play("Wave", 0, 0.5f);
    animator().Update(0);
    EXPECT_FALSE(animator().IsInTransition(0));
    EXPECT_NEAR(YawDegrees("Hips/Spine"), 45.0f, 1e-3f);
    // With no duration there is no step at which both states are active; one Update(0) completes
    // the switch.
    animator().CrossFadeInFixedTime("Ninety", 0.0f, 0);
    animator().Update(0);
    EXPECT_FALSE(animator().IsInTransition(0));
    EXPECT_TRUE(animator().GetCurrentAnimatorStateInfo(0).IsName("Ninety"));
    EXPECT_NEAR(YawDegrees("Hips/Spine"), 90.0f, 1e-3f);
}

TEST_F(CrossFadeTest, AnInterruptingCrossFadeStartsFromTheStateThatWasFadingIn) {
    animator().CrossFadeInFixedTime("Ninety", 1.0f, 0);
    animator().Update(0.5f);
    animator().CrossFadeInFixedTime("Ninety", 1.0f, 0);  // the same target: ignored
    animator().Update(0.25f);
    // 0.5 s and 0.25 s of the one fade give 0.75. Had the repeated request restarted it, the
    // weight would be 0.25.
    EXPECT_NEAR(animator().GetNextAnimatorClipInfo(0)[0].weight(), 0.75f, 1e-5f);
    // A different target does interrupt. Ninety, at weight 0.75, becomes current in full and Zero
    // fades in from 0, so the spine goes straight to 90° instead of starting from the blended
    // 67.5°.
    animator().CrossFadeInFixedTime("Zero", 1.0f, 0);
    animator().Update(0);
    EXPECT_TRUE(animator().GetCurrentAnimatorStateInfo(0).IsName("Ninety"));
    EXPECT_TRUE(animator().GetNextAnimatorStateInfo(0).IsName("Zero"));
    EXPECT_NEAR(YawDegrees("Hips/Spine"), 90.0f, 1e-3f);
}

}  // namespace
