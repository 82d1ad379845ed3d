/*
 * Checks the routines that wait until an animator starts a transition to a different clip. Each
 * test starts a routine, drives the animator with Play or CrossFadeInFixedTime, and steps frames.
 * It then reads ending for whether and when the routine finished, and handed for the clips its
 * callback received. Timing matters throughout, because a transition requested between frames
 * reaches the routine only in the second frame after it.
 */
#include "kit/extensions/AnimatorExtension.h"

#include <vector>

#include "tests/kit/utils/AnimRoutineFixture.h"

namespace Corvix::Scripts::Extensions {
namespace {

using platform::AnimationClip;
using platform::Ref;
using platform::Routine;

class AnimatorExtensionTest : public sgtest::AnimRoutineFixture {
protected:
    AnimatorExtensionTest() {
        Frames(2);  // bound, playing Zero
    }
    // Watches layer 0 and collects each clip in handed, so a second call of the callback would
    // show up as well.
    void StartWatching() {
        AnimatorExtension::ClipCallback record = [this](const Ref<AnimationClip>& clip) {
            handed.push_back(clip);
        };
        Start(AnimatorExtension::CoGetNextClipInfoForCrossFade(animator(), 0, record));
    }

    std::vector<Ref<AnimationClip>> handed;
};

TEST_F(AnimatorExtensionTest, NeverEndsWhileNoTransitionIsUnderWay) {
    StartWatching();
    animator().Play("Wave");  // a switch without a transition is not one
    Frames(120);
    EXPECT_FALSE(ending.done);
    EXPECT_TRUE(handed.empty());
}

TEST_F(AnimatorExtensionTest, KeepsWaitingWhileTheTargetPlaysTheClipThatWasPlaying) {
    animator().Play("Wave");
    Frame();
    StartWatching();
    animator().CrossFadeInFixedTime("SlowWaveLoop", 1.0f, 0);  // another state, the same clip
    Frames(30);
    // Makes sure that the transition is still running. Otherwise the checks below would pass
    // simply because there was nothing to see.
    ASSERT_TRUE(animator().IsInTransition(0));
    EXPECT_FALSE(ending.done);
    EXPECT_TRUE(handed.empty());
}

// The request is taken by the frame's animation update, after that frame's routine phase: the
// routine sees the transition in the next frame.
TEST_F(AnimatorExtensionTest, EndsInTheFirstFrameOfATransitionToAnotherClipAndHandsItOnce) {
    StartWatching();
    Frames(3);
    animator().CrossFadeInFixedTime("Wave", 0.5f, 0);
    Frame();
    ASSERT_TRUE(animator().IsInTransition(0));
    EXPECT_FALSE(ending.done);
    const int frameSeen = platform::Time::frameCount() + 1;
    Frame();
    ASSERT_TRUE(ending.done);
    EXPECT_EQ(ending.frame, frameSeen);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_TRUE(handed[0] == Clip("Anim/Wave"));
    Frames(60);
    // The callback must stay at one call in the frames after the routine has ended.
    EXPECT_EQ(handed.size(), 1u);
}

TEST_F(AnimatorExtensionTest, WaitsAlikeWithoutACallback) {
    struct Row {
        const char* name;
        bool shared;  // CoWaitForChangeStateAfterCrossFade rather than an empty callback
    };
    for (Row row :
         {Row{"empty callback", false}, Row{"change of state", true}, Row{"change of state again", true}}) {
        SCOPED_TRACE(row.name);
        // The previous row left the animator in Spin, so it goes back to Zero to make Spin a
        // different clip again.
        animator().Play("Zero");
        Frame();
        if (row.shared) {
            Start(AnimatorExtension::CoWaitForChangeStateAfterCrossFade(animator(), 0));
        } else {
            Start(AnimatorExtension::CoGetNextClipInfoForCrossFade(animator(), 0, {}));
        }
        Frames(3);
        EXPECT_FALSE(ending.done);
        animator().CrossFadeInFixedTime("Spin", 0.5f, 0);
        // One frame for the animator to take the request and one for the routine to notice it.
        Frames(2);
        EXPECT_TRUE(ending.done);
    }
}

TEST_F(AnimatorExtensionTest, AnAnimatorDestroyedWhileWaitingEndsTheWaitWithoutAClip) {
    StartWatching();
    Frame();
    platform::DestroyImmediate(stick.get());
    Frame();
    EXPECT_TRUE(ending.done);
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

}  // namespace
}  // namespace Corvix::Scripts::Extensions
