// Animators in the frame: evaluated once per frame, after Update and before LateUpdate, with the
// frame's scaled time; disabled ones are left alone.

#include <gtest/gtest.h>

#include <vector>

#include "platform/anim/AnimationModule.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "tests/platform/anim/AnimFixture.h"

using namespace platform;

namespace {

// Reads the spine's heading in Update and in LateUpdate of every frame.
class SpineWatcher : public Behaviour {
public:
    // Must be set before the first frame, since Heading() follows it without a null check. The
    // watcher does not own it.
    Transform* spine = nullptr;
    // Each callback adds one reading per frame, so index i is frame i in both lists.
    std::vector<float> inUpdate, inLateUpdate;
    void Update() override { inUpdate.push_back(Heading()); }
    void LateUpdate() override { inLateUpdate.push_back(Heading()); }

private:
    float Heading() const {
        Vector3 f = spine->localRotation() * Vector3::forward();
        return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    }
};

class AnimationModuleTest : public sgtest::AnimFixture {};

TEST_F(AnimationModuleTest, AnimatorsPoseBetweenUpdateAndLateUpdateWithTheFramesScaledTime) {
    ASSERT_TRUE(stick) << log.Dump();
    auto& watcher = stick->AddComponent<SpineWatcher>();
    watcher.spine = &bone("Hips/Spine");
    // No Update(0) follows, so the first frame both applies this request and advances it by that
    // frame's time. That is why LateUpdate of frame 0 already reads 6.75°.
    animator().Play("Wave", 0, 0.0f);
    Time::timeScale(0.5f);
    Frames(3, 0.3f);  // 0.15 s of game time each: Wave (2 s, 0° → 90°) gains 6.75° a frame
    ASSERT_EQ(watcher.inUpdate.size(), 3u);
    // Update sees the pose left by the frame before, LateUpdate the one just written, so the two
    // lists are the same series shifted by one frame.
    const float expectedUpdate[] = {0.0f, 6.75f, 13.5f};
    const float expectedLate[] = {6.75f, 13.5f, 20.25f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(watcher.inUpdate[static_cast<std::size_t>(i)], expectedUpdate[i], 1e-3f) << "frame " << i;
        EXPECT_NEAR(watcher.inLateUpdate[static_cast<std::size_t>(i)], expectedLate[i], 1e-3f)
            << "frame " << i;
    }
    // Three frames of 0.15 s make 0.45 s of a 2 s clip, which is 0.225.
    EXPECT_NEAR(animator().GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.225f, 1e-5f);
    // The time scale is static rather than part of the scene, so normal speed is put back.
    Time::timeScale(1.0f);
}

TEST_F(AnimationModuleTest, ADisabledAnimatorIsNotAdvancedAndResumesWhenEnabled) {
    ASSERT_TRUE(stick);
    animator().Play("Wave", 0, 0.0f);
    Frames(2, 0.25f);
    EXPECT_NEAR(animator().GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.25f, 1e-5f);
    animator().enabled(false);
    bone("Hips/Spine").localRotation(Quaternion::Euler(0, -30, 0));  // physics or game code takes over
    // A full second passes while disabled. Had the animator advanced, normalised time would have
    // grown by 0.5 and the spine would have been posed again.
    Frames(4, 0.25f);
    EXPECT_NEAR(animator().GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.25f, 1e-5f);
    EXPECT_NEAR(YawDegrees("Hips/Spine"), -30.0f, 1e-3f);
    animator().enabled(true);
    Frames(1, 0.25f);
    // Picks up from 0.25 without catching up: one frame adds 0.25 s / 2 s = 0.125. The spine goes
    // to 0.375 of 90° = 33.75°, replacing the -30° set by hand.
    EXPECT_NEAR(animator().GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.375f, 1e-5f);
    EXPECT_NEAR(YawDegrees("Hips/Spine"), 33.75f, 1e-3f);
}

TEST_F(AnimationModuleTest, DestroyedAnimatorsLeaveTheModule) {
    ASSERT_TRUE(stick);
    AnimationModule* module = AnimationModule::Of(scene());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->animators().size(), 1u);
    Destroy(stick.get());
    // The list is checked only after a frame has run following Destroy.
    Frame();
    EXPECT_TRUE(module->animators().empty());
    // One more frame, to show that the module still runs with no animators left.
    Frame();
}

}  // namespace
