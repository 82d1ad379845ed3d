// Play requests, state info and layers as a caller of the animator sees them.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "tests/platform/anim/AnimFixture.h"

using namespace platform;

namespace {

class AnimatorTest : public sgtest::AnimFixture {};

TEST(AnimatorHashTest, StringToHashIsThirtyTwoBitFnv1a) {
    // Published FNV-1a test vectors (offset basis for the empty string).
    EXPECT_EQ(static_cast<std::uint32_t>(Animator::StringToHash("")), 0x811c9dc5u);
    // The casts compare bit patterns as unsigned values, because all three constants have their
    // top bit set and would not fit a signed 32-bit integer.
    EXPECT_EQ(static_cast<std::uint32_t>(Animator::StringToHash("a")), 0xe40c292cu);
    EXPECT_EQ(static_cast<std::uint32_t>(Animator::StringToHash("foobar")), 0xbf9cf968u);
}

TEST_F(AnimatorTest, FreshAnimatorReportsTheFirstStateOfEachLayerAtTimeZero) {
    ASSERT_TRUE(stick) << log.Dump();
    // No Play comes first: a zero-length update alone is enough to put the layer in its first
    // state, without moving time on.
    animator().Update(0);
    AnimatorStateInfo info = animator().GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.fullPathHash(), Animator::StringToHash("Base Layer.Zero"));
    EXPECT_EQ(info.shortNameHash(), Animator::StringToHash("Zero"));
    EXPECT_TRUE(info.IsName("Zero"));
    // IsName takes either form, the bare state name or the name prefixed with its layer, matching
    // the short and full hashes above.
    EXPECT_TRUE(info.IsName("Base Layer.Zero"));
    EXPECT_FALSE(info.IsName("Wave"));
    EXPECT_FLOAT_EQ(info.normalizedTime(), 0.0f);
    EXPECT_FALSE(animator().IsInTransition(0));
}

TEST_F(AnimatorTest, PlayTakesEffectAtTheNextUpdateAndUpdateZeroAppliesItAtOnce) {
    ASSERT_TRUE(stick);
    // Makes Zero current first, so the check after Play can tell a waiting request from one
    // already applied.
    animator().Update(0);
    animator().Play("Wave", 0, 0.5f);
    EXPECT_TRUE(animator().GetCurrentAnimatorStateInfo(0).IsName("Zero")) << "a request waits for an update";
    EXPECT_NEAR(YawDegrees("Hips/Spine"), 0.0f, 1e-4f);
    animator().Update(0);
    AnimatorStateInfo info = animator().GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.fullPathHash(), Animator::StringToHash("Base Layer.Wave"));
    EXPECT_FLOAT_EQ(info.normalizedTime(), 0.5f);
    // The length is in seconds, while normalizedTime is a fraction of it: 0.5 here means 1 s into
    // Wave.
    EXPECT_FLOAT_EQ(info.length(), 2.0f);
    EXPECT_FLOAT_EQ(info.speed(), 1.0f);
    EXPECT_FALSE(info.loop());
    EXPECT_NEAR(YawDegrees("Hips/Spine"), 45.0f, 1e-3f);
    std::vector<AnimatorClipInfo> clips = animator().GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(clips.size(), 1u);
    // Compares addresses, so it also relies on a second load of the same path giving the same clip
    // object.
    EXPECT_EQ(clips[0].clip().get(), Resources::Load<AnimationClip>("Anim/Wave").get());
    EXPECT_FLOAT_EQ(clips[0].weight(), 1.0f);
    EXPECT_TRUE(animator().GetNextAnimatorClipInfo(0).empty());
}

TEST_F(AnimatorTest, NormalisedTimeKeepsGrowingPastOneWhileTheStateAdvancesAtItsSpeed) {
    ASSERT_TRUE(stick);
    struct Row {
        const char* state;
        float seconds;  // of Update, from normalised time 0
        float normalizedTime;
        float spineYaw;
    };
    // Wave: 2 s, speed 1, holds at its end. Ninety: 1.5 s at speed 2. SlowWaveLoop: Wave's 2 s
    // clip at speed 0.5, looping: 5 s play 2.5 s of clip = 1.25 passes, 0.5 s into the clip.
    const Row rows[] = {{"Wave", 1.0f, 0.5f, 45.0f},
                        {"Wave", 3.0f, 1.5f, 90.0f},
                        {"Ninety", 1.5f, 2.0f, 90.0f},
                        {"SlowWaveLoop", 5.0f, 1.25f, 22.5f}};
    for (const Row& row : rows) {
        // Play followed by Update(0) restarts each row at exactly zero, so time left by the
        // previous row does not count.
        animator().Play(row.state, 0, 0.0f);
        animator().Update(0);
        // The time is split into four steps to show that progress adds up across updates. Ninety:
        // 1.5 s at speed 2 plays 3 s of a 1.5 s clip, so normalised time is 2. Wave after 3 s
        // stands at 1.5, but its pose holds at 90°.
        for (int i = 0; i < 4; ++i)
            animator().Update(row.seconds / 4);
        AnimatorStateInfo info = animator().GetCurrentAnimatorStateInfo(0);
        EXPECT_NEAR(info.normalizedTime(), row.normalizedTime, 1e-5f) << row.state;
        EXPECT_NEAR(YawDegrees("Hips/Spine"), row.spineYaw, 1e-3f) << row.state;
    }
    // Reads the state left by the last row, SlowWaveLoop, so that row has to stay last.
    EXPECT_TRUE(animator().GetCurrentAnimatorStateInfo(0).loop()) << "the state's loop overrides the clip's";
}

TEST_F(AnimatorTest, PlayWithoutATimeKeepsAStateThatIsAlreadyCurrentAndStartsAnyOtherFromZero) {
    ASSERT_TRUE(stick);
    animator().Play("Wave", 0, 0.5f);
    animator().Update(0);
    // Adds 0.2 s of a 2 s clip, taking normalised time from 0.5 to 0.6. Both Play calls below must
    // leave it there rather than restart at 0.
    animator().Update(0.2f);
    animator().Play("Wave");
    animator().Update(0);
    EXPECT_NEAR(animator().GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.6f, 1e-5f);
    // NAN as the time means the same as leaving it out.
    animator().Play("Wave", 0, NAN);
    animator().Update(0);
    EXPECT_NEAR(animator().GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.6f, 1e-5f);
    animator().Play(Animator::StringToHash("Spin"));
    animator().Update(0);
    AnimatorStateInfo info = animator().GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Spin"));
    EXPECT_FLOAT_EQ(info.normalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, PlayByFullPathOrHashFindsTheStateAndTheLastRequestOfAFrameWins) {
    ASSERT_TRUE(stick);
    animator().Play("Base Layer.Spin", 0, 0.25f);
    // Layer -1 leaves the layer to be searched for. Both requests come before one update, so this
    // one replaces Spin; had Spin won at 0.25, the spine would also face 45°, which is why the
    // state's name is checked too.
    animator().Play(Animator::StringToHash("Base Layer.Wave"), -1, 0.5f);
    animator().Update(0);
    EXPECT_TRUE(animator().GetCurrentAnimatorStateInfo(0).IsName("Wave"));
    EXPECT_NEAR(YawDegrees("Hips/Spine"), 45.0f, 1e-3f);
}

TEST_F(AnimatorTest, UnknownStateOrLayerIsALoggedErrorAndTheLayerCarriesOn) {
    ASSERT_TRUE(stick);
    animator().Play("Wave", 0, 0.5f);
    animator().Update(0);
    animator().Play("Dancing", 0, 0.0f);
    animator().Play("Wave", 3, 0.0f);
    // A request by hash has no name to report, so the error prints the number, and with no layer
    // given it speaks of any layer.
    animator().CrossFadeInFixedTime(12345, 0.2f);
    animator().Update(0);
    EXPECT_TRUE(log.HasError("[Animator] 'Stick(Clone)' Play 'Dancing' failed: no such state on layer 0"))
        << log.Dump();
    EXPECT_TRUE(log.HasError("Play 'Wave' failed: no layer 3")) << log.Dump();
    EXPECT_TRUE(log.HasError("CrossFadeInFixedTime hash 12345 failed: no such state on any layer"))
        << log.Dump();
    EXPECT_TRUE(animator().GetCurrentAnimatorStateInfo(0).IsName("Wave"));
    // The failed requests neither restart nor move Wave: it keeps the 0.5 it had, since Update(0)
    // adds no time.
    EXPECT_FLOAT_EQ(animator().GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.5f);
    EXPECT_FALSE(animator().IsInTransition(0));
    // Asking about a layer that does not exist yields info with hash 0 instead of failing.
    EXPECT_EQ(animator().GetCurrentAnimatorStateInfo(7).fullPathHash(), 0);
}

TEST_F(AnimatorTest, AHigherLayerOverridesOnlyTheBonesItsStateAnimates) {
    ASSERT_TRUE(stick);
    animator().runtimeAnimatorController(Resources::Load<AnimatorController>("Anim/Layered"));
    // Layer -1 finds "Turn" on "Upper"; Wave stays on the base layer.
    animator().Play("Wave", 0, 0.5f);
    // Requests on different layers do not replace each other, so a single update applies both this
    // one and Wave.
    animator().Play("Turn", -1, 0.5f);
    animator().Update(0);
    EXPECT_TRUE(animator().GetCurrentAnimatorStateInfo(1).IsName("Upper.Turn"));
    EXPECT_NEAR(YawDegrees("Hips/Spine"), 45.0f, 1e-3f);       // base layer
    // Bone readings are local, so the head's 45° is its own turn and does not include the spine's
    // 45°.
    EXPECT_NEAR(YawDegrees("Hips/Spine/Head"), 45.0f, 1e-3f);  // upper layer
    // Changes the upper layer alone. The spine is read again below to show that the base layer
    // still poses it from Wave at 0.5.
    animator().Play("Nod", 1, 0.0f);
    animator().Update(0);
    // Nod: head pitched 30° about x.
    EXPECT_NEAR(Quaternion::Angle(bone("Hips/Spine/Head").localRotation(), Quaternion::Euler(30, 0, 0)), 0.0f,
                1e-2f);
    EXPECT_NEAR(YawDegrees("Hips/Spine"), 45.0f, 1e-3f);
    EXPECT_EQ(animator().GetLayerIndex("Upper"), 1);
}

TEST_F(AnimatorTest, ControllerBuiltInCodePlaysLikeALoadedOne) {
    ASSERT_TRUE(stick);
    // The controller is a local of this test and the animator is handed a Ref to its address, so
    // the animator must let go of it before the test returns. The last line does that by assigning
    // nullptr.
    AnimatorController controller;
    controller.name("Coded");
    int base = controller.AddLayer("Base Layer");
    ASSERT_TRUE(controller.AddState(base, "Go", Resources::Load<AnimationClip>("Anim/Wave"), 2.0f));
    // A duplicate name is refused and the first state stays. The pose below confirms it: Go plays
    // Wave, where half way is 45°, while Spin would show 90° at the same normalised time.
    EXPECT_FALSE(controller.AddState(base, "Go", Resources::Load<AnimationClip>("Anim/Spin")));
    EXPECT_TRUE(log.HasError("a second state named 'Go'")) << log.Dump();
    animator().runtimeAnimatorController(Ref<AnimatorController>(&controller));
    animator().Play("Go", 0, 0.0f);
    animator().Update(0);
    // 0.5 s at speed 2 plays 1 s of the 2 s clip, hence the normalised time of 0.5.
    animator().Update(0.5f);
    EXPECT_NEAR(animator().GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.5f, 1e-5f);
    EXPECT_NEAR(YawDegrees("Hips/Spine"), 45.0f, 1e-3f);
    animator().runtimeAnimatorController(nullptr);
}

}  // namespace
