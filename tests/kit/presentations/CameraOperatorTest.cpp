/*
 * Drives a camera operator over a camera with a fixed 45 degree pitch and checks how far each kind
 * of move shifts it. The moves keep the camera's height and slide it horizontally until its line
 * of sight passes through the target. Tracking routines are stepped by hand and take their delta
 * time from ManualUpdate, so that call has to come first; focusing routines run on a host
 * behaviour and advance with the engine's frames. The operating flag is set while such a routine
 * is under way.
 */
#include "kit/presentations/CameraOperator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "tests/support/EngineTest.h"

namespace {

using Corvix::Scripts::Presentations::CameraOperator;
using platform::Ease;
using platform::Vector3;

struct Host : platform::Behaviour {};

// A camera at (0, 10, -10) pitched down 45 degrees: its line of sight meets the ground at the
// origin, and moving it sideways by d moves that point by d.
class CameraOperatorTest : public sgtest::EngineTest {
protected:
    CameraOperatorTest() : camera(scene().CreateObject("Camera").transform()) {
        camera.position({0, 10, -10});
        camera.eulerAngles({45, 0, 0});
    }
    // The expected positions below rest on this viewing direction, so a wrong one stops the test
    // here. Fatal assertions return from the enclosing function, which a constructor does not
    // allow, so they sit in SetUp.
    void SetUp() override {
        ASSERT_NEAR(camera.forward().y, -std::sqrt(0.5f), 1e-5f);
        ASSERT_NEAR(camera.forward().z, std::sqrt(0.5f), 1e-5f);
    }
    platform::Transform& camera;
};

void ExpectNear(Vector3 expected, Vector3 actual, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

TEST_F(CameraOperatorTest, FocusImmediatelyPutsTheTargetOnTheLineOfSightAndIsStable) {
    CameraOperator op(camera);
    EXPECT_FALSE(op.operating());
    // Target at height 4: sight meets y = 4 at (0, 4, -4), so the correction is (2, 0, 5).
    op.FocusCameraImmediately({2, 4, 1});
    ExpectNear({2, 10, -5}, op.GetPosition());
    // The target is already on the line of sight now, so the second correction has to be zero.
    op.FocusCameraImmediately({2, 4, 1});
    ExpectNear({2, 10, -5}, op.GetPosition());
    EXPECT_NEAR(camera.eulerAngles().x, 45.0f, 1e-3f) << "rotation unchanged";
}

TEST_F(CameraOperatorTest, TrackDownWithZeroDurationMakesOnePassClosingFifteenPercent) {
    CameraOperator op(camera);
    op.ManualUpdate(0.1f);
    // With a duration of 0 there is no easing in: the single pass closes the full share, 0.15 x
    // (3, 0, 5) = (0.45, 0, 0.75).
    auto routine = op.CoTrackDownCamera([] { return Vector3(3, 0, 5); }, 0.0f);
    EXPECT_FALSE(op.operating()) << "nothing runs before the first step";
    EXPECT_TRUE(routine.MoveNext());
    EXPECT_TRUE(op.operating());
    ExpectNear({0.45f, 10, -9.25f}, op.GetPosition());
    EXPECT_FALSE(routine.MoveNext());
    EXPECT_FALSE(op.operating());
}

TEST_F(CameraOperatorTest, TrackDownPassCountAndTighteningAtASteadyDeltaTime) {
    CameraOperator op(camera);
    op.ManualUpdate(0.25f);
    // A pass closes 0.15 x (1 - w) of the error, where w is the remaining time over the duration,
    // not below 0. The remaining time runs 0.75, 0.5, 0.25, 0, -0.25, and the pass that takes it
    // below 0 is the last.
    auto routine = op.CoTrackDownCamera([] { return Vector3(3, 0, 0); }, 1.0f);
    int passes = 0;
    // The cap turns a routine that never ends into a wrong count instead of a hang.
    while (routine.MoveNext() && passes < 100)
        ++passes;
    EXPECT_EQ(passes, 5);  // floor(1 / 0.25) + 1
    EXPECT_FALSE(op.operating());
    // Shares closed per pass: 0.0375, 0.075, 0.1125, 0.15, 0.15 -> error left 3 * 0.57088507.
    ExpectNear({3.0f - 3.0f * 0.57088507f, 10, -10}, op.GetPosition());
}

TEST_F(CameraOperatorTest, TrackDownFollowsAMovingPoint) {
    CameraOperator op(camera);
    op.ManualUpdate(0.5f);
    float targetX = 0;
    // The point is asked for again on every pass, so changes to targetX between steps take effect.
    auto routine = op.CoTrackDownCamera([&] { return Vector3(targetX, 0, 0); }, 0.5f);
    targetX = 2;
    routine.MoveNext();  // remaining 0: closes 15 % of 2
    EXPECT_NEAR(op.GetPosition().x, 0.3f, 1e-5f);
    targetX = -1;
    routine.MoveNext();  // closes 15 % of -1.3
    EXPECT_NEAR(op.GetPosition().x, 0.3f - 0.195f, 1e-5f);
    EXPECT_FALSE(routine.MoveNext());
}

TEST_F(CameraOperatorTest, TrackDownNeverEndsWithoutManualUpdate) {
    CameraOperator op(camera);
    // The delta time is still 0 here, so the remaining time never shrinks.
    auto routine = op.CoTrackDownCamera([] { return Vector3(3, 0, 5); }, 1.0f);
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(routine.MoveNext()) << "pass " << i;
    EXPECT_TRUE(op.operating());
    ExpectNear({0, 10, -10}, op.GetPosition());  // w stays 1: nothing is closed
}

TEST_F(CameraOperatorTest, FocusMovesAlongTheEaseAndEndsOnTheTarget) {
    auto& host = scene().CreateObject("host").AddComponent<Host>();
    CameraOperator op(camera);
    host.StartRoutine(op.CoFocusCamera({3, 0, 5}, 1.0f, Ease::Linear));
    EXPECT_TRUE(op.operating());
    // Linear easing over four quarter-second frames: x gains 0.75 a frame and z gains 1.25.
    const float expectedX[] = {0.75f, 1.5f, 2.25f, 3.0f};
    for (float x : expectedX) {
        Frame(0.25f);
        ExpectNear({x, 10, -10 + 5 * x / 3}, op.GetPosition());
    }
    EXPECT_FALSE(op.operating()) << "ends in the frame the tween completes";
}

TEST_F(CameraOperatorTest, FocusCutsAnOvershootingEaseAtTheEnd) {
    auto& host = scene().CreateObject("host").AddComponent<Host>();
    CameraOperator op(camera);
    host.StartRoutine(op.CoFocusCamera({3, 0, 0}, 1.0f, Ease::OutBack));
    // Uncut, the ease would carry x to 3 x 1.0876975 = 3.263 at half time. The routine still runs
    // out its duration after reaching the target.
    Frames(2, 0.25f);
    // OutBack(0.5) = 1.0876975: cut to 1.
    EXPECT_NEAR(op.GetPosition().x, 3.0f, 1e-5f);
    EXPECT_TRUE(op.operating());
    Frames(2, 0.25f);
    EXPECT_NEAR(op.GetPosition().x, 3.0f, 1e-5f);
    EXPECT_FALSE(op.operating());
}

TEST_F(CameraOperatorTest, StoppingAFocusStopsTheCamera) {
    auto& host = scene().CreateObject("host").AddComponent<Host>();
    CameraOperator op(camera);
    auto handle = host.StartRoutine(op.CoFocusCamera({4, 0, 0}, 1.0f, Ease::Linear));
    Frame(0.25f);
    // Stopping has to clear the operating flag at once, without another frame. The four frames
    // after it would otherwise carry x from 1 to 4.
    host.StopRoutine(handle);
    EXPECT_FALSE(op.operating());
    Frames(4, 0.25f);
    EXPECT_NEAR(op.GetPosition().x, 1.0f, 1e-5f);
}

}  // namespace
