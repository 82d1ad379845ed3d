// Sampling clips through the animator: Play at a normalised time, Update(0), read the bones.
// Expected angles and heights are worked from the keys by hand.

#include <gtest/gtest.h>

#include "platform/anim/AnimationClip.h"
#include "tests/platform/anim/AnimFixture.h"

using namespace platform;

namespace {

class AnimationClipTest : public sgtest::AnimFixture {};

struct SampleRow {
    const char* state;
    float normalizedTime;
    float spineYawDegrees;
    float hipsY;  // NAN: the clip does not key the hips
};

TEST_F(AnimationClipTest, PoseAtNormalisedTimesMatchesTheKeys) {
    ASSERT_TRUE(stick) << log.Dump();
    // Wave: spine 0° → 90° about y and hips y 1 → 2 over 2 s, not looping.
    // Spin: spine 0° at 0 s, 90° at 0.5 s, 180° at 1 s, looping.
    const SampleRow rows[] = {
        {"Wave", 0.0f, 0.0f, 1.0f},   {"Wave", 0.25f, 22.5f, 1.25f},         {"Wave", 0.5f, 45.0f, 1.5f},
        {"Wave", 1.0f, 90.0f, 2.0f},  {"Wave", 1.75f, 90.0f, 2.0f},          {"Spin", 0.25f, 45.0f, NAN},
        {"Spin", 0.75f, 135.0f, NAN}, {"Spin", 1.25f, 45.0f, NAN},           {"Spin", 3.5f, 90.0f, NAN},
        {"Spin", 2.0f, 0.0f, NAN},    {"SlowWaveLoop", 1.25f, 22.5f, 1.25f},
    };
    for (const SampleRow& row : rows) {
        animator().Play(row.state, 0, row.normalizedTime);
        animator().Update(0);
        std::string name = std::string(row.state) + " at " + std::to_string(row.normalizedTime);
        EXPECT_NEAR(YawDegrees("Hips/Spine"), row.spineYawDegrees, 1e-3f) << name;
        if (!std::isnan(row.hipsY)) {
            EXPECT_NEAR(bone("Hips").localPosition().y, row.hipsY, 1e-5f) << name;
        }
    }
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(AnimationClipTest, KeysOfOppositeSignInterpolateOnTheShortArc) {
    ASSERT_TRUE(stick);
    // Keys q(0°) and -q(90° about y) are the same two poses as q(0°), q(90°): half way the head
    // faces 45° to the right, not 135° to the left as the long way round would have it.
    animator().Play("ShortArc", 0, 0.5f);
    animator().Update(0);
    EXPECT_NEAR(YawDegrees("Hips/Spine/Head"), 45.0f, 1e-3f);
    animator().Play("ShortArc", 0, 0.25f);
    animator().Update(0);
    EXPECT_NEAR(YawDegrees("Hips/Spine/Head"), 22.5f, 1e-3f);
}

TEST_F(AnimationClipTest, BonesOutsideTheClipsAreLeftAloneAndUnkeyedChannelsTakeTheBindPose) {
    ASSERT_TRUE(stick);
    animator().Update(0);  // binds: the pose the bones have now is their bind pose
    bone("Prop").localPosition(Vector3(5, 6, 7));
    bone("Hips/Spine").localPosition(Vector3(0, 9, 0));
    bone("Hips/Spine/Head").localRotation(Quaternion::Euler(10, 0, 0));
    animator().Play("Wave", 0, 0.5f);
    animator().Update(0);
    // No clip names Prop; no clip keys the spine's position.
    EXPECT_EQ(bone("Prop").localPosition(), Vector3(5, 6, 7));
    EXPECT_EQ(bone("Hips/Spine").localPosition(), Vector3(0, 9, 0));
    // ShortArc keys the head's rotation, Wave does not: while Wave plays the head is at its bind pose.
    EXPECT_NEAR(Quaternion::Angle(bone("Hips/Spine/Head").localRotation(), Quaternion::identity()), 0.0f,
                1e-3f);
}

TEST(SampleKeysTest, HoldsTheEndValuesOutsideTheKeys) {
    std::vector<PositionKey> keys = {{0.5f, Vector3(0, 1, 0)}, {1.0f, Vector3(0, 3, 0)}};
    EXPECT_EQ(SampleKeys(keys, 0.0f), Vector3(0, 1, 0));
    EXPECT_EQ(SampleKeys(keys, 2.0f), Vector3(0, 3, 0));
    EXPECT_NEAR(SampleKeys(keys, 0.625f).y, 1.5f, 1e-6f);
}

}  // namespace
