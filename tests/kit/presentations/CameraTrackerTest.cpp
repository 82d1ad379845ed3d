/*
 * Checks how a tracker makes a camera rig follow a target and how it shakes the camera. Setup
 * stores the offset and captures the root's rotation; each ManualUpdate then moves the root part
 * of the way to target plus offset and writes that rotation back. The step share is speed times
 * delta time, held between 0 and 1, and is reduced on x for small sideways errors. Shakes move a
 * separate transform between root and camera through the tween runner, so they advance with engine
 * frames while the follow advances only with ManualUpdate.
 */
#include "kit/presentations/CameraTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineTest.h"

namespace {

using Corvix::Scripts::Presentations::CameraRig;
using Corvix::Scripts::Presentations::CameraTracker;
using platform::Quaternion;
using platform::Vector3;

// The label names the table row or frame in a failure, since many calls share these three lines.
void ExpectNear(Vector3 expected, Vector3 actual, const std::string& what, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
}

void ExpectSameRotation(Quaternion expected, Quaternion actual, const std::string& what) {
    // q and -q are the same rotation.
    const float dot =
        expected.x * actual.x + expected.y * actual.y + expected.z * actual.z + expected.w * actual.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f) << what << ": " << expected << " vs " << actual;
}

// Rig root → shake root → main camera one metre ahead of the shake root. The target stands at
// (1, 0, 2); with the offset (0, 5, -10) the goal is (1, 5, -8), and half the offset's length
// is sqrt(125) / 2 = 5.5901699.
class CameraTrackerTest : public sgtest::EngineTest {
protected:
    CameraTrackerTest() {
        platform::SceneObject& root = scene().CreateObject("Rig");
        // The shake root sits between the rig root and the camera, so a shake can write its local
        // position while the follow writes the root, and neither overwrites the other.
        platform::SceneObject& shake = scene().CreateObject("ShakeRoot", &root);
        platform::SceneObject& main = scene().CreateObject("Main", &shake);
        main.transform().localPosition({0, 0, 1});
        rig = CameraRig{&root.transform(), &main.AddComponent<platform::Camera>(), &shake.transform()};
        target = &scene().CreateObject("Target").transform();
        target->position({1, 0, 2});
        // Setup captures whatever rotation the root has when it is called, so the pitch has to be
        // in place before a test calls it.
        rootRotation = Quaternion::Euler(20, 0, 0);
        rig.root->rotation(rootRotation);
    }
    platform::Transform& root() { return *rig.root.get(); }

    CameraRig rig;
    platform::Transform* target = nullptr;
    Quaternion rootRotation;
    const Vector3 offset{0, 5, -10};
    // Target plus offset: (1 + 0, 0 + 5, 2 - 10).
    const Vector3 goal{1, 5, -8};
};

TEST_F(CameraTrackerTest, WorkedExampleSpeedThreeStepTwoHundredthsClosesSixPercent) {
    CameraTracker tracker(rig, *target);
    tracker.Setup(offset);
    tracker.SetSpeed(3);
    root().position({3, 1, -2});
    // Turned away after Setup, so the rotation check passes only if the step writes the captured
    // rotation back.
    root().rotation(Quaternion::Euler(0, 45, 0));
    tracker.ManualUpdate(0.02f);
    // k = 0.06. y: 1 + 4 k; z: -2 - 6 k. x: dx = -2 is below half the offset's length, so the
    // share is k x 2 / 5.5901699 = 0.0214663: 3 - 2 x 0.0214663.
    ExpectNear({2.9570675f, 1.24f, -2.36f}, root().position(), "one step");
    ExpectSameRotation(rootRotation, root().rotation(), "the rotation captured by Setup");

    // A sideways error of at least half the offset's length is closed at the full rate.
    root().position({11, 1, -2});
    // The error of 10 exceeds 5.59, so x closes the plain 6 %: 11 - 0.6 = 10.4.
    tracker.ManualUpdate(0.02f);
    ExpectNear({11 - 10 * 0.06f, 1.24f, -2.36f}, root().position(), "dx = -10");
}

TEST_F(CameraTrackerTest, SmoothingStepEdgeCases) {
    struct Row {
        const char* name;
        float speed;
        float deltaTime;
        Vector3 start;
        Vector3 expected;
    };
    // The raw share is speed x deltaTime: -3 x 0.02 = -0.06 is raised to 0, while 3 x 0.5 = 1.5
    // and 100 x 1 are cut to 1. Without the upper cut the rig would overshoot the goal. A start at
    // x = -6 is 7 away from the goal, beyond 5.59, so x lands on it as well.
    const Row rows[] = {
        {"speed 0 leaves the position", 0, 0.02f, {3, 1, -2}, {3, 1, -2}},
        {"a negative share is clamped to 0", -3, 0.02f, {3, 1, -2}, {3, 1, -2}},
        // k = 1: y and z land on the goal; x only closes the share w = 2 / 5.5901699.
        {"k = 1, small sideways error", 3, 0.5f, {3, 1, -2}, {3 - 2 * 0.35777088f, 5, -8}},
        {"k = 1, large sideways error", 3, 0.5f, {-6, 1, -2}, {1, 5, -8}},
        {"k clamped to 1", 100, 1, {-6, 1, -2}, {1, 5, -8}},
        {"on the goal nothing moves", 3, 0.02f, {1, 5, -8}, {1, 5, -8}},
        // dx = 0 gives w = 0: x stays even when y and z move.
        {"no sideways error", 3, 0.02f, {1, 1, -2}, {1, 1.24f, -2.36f}},
    };
    for (const Row& row : rows) {
        CameraTracker tracker(rig, *target);
        // Has to precede Setup, which captures it; the Euler(5, 60, 0) set afterwards must be
        // replaced even in rows where the position does not move.
        root().rotation(rootRotation);
        tracker.Setup(offset);
        tracker.SetSpeed(row.speed);
        root().SetPositionAndRotation(row.start, Quaternion::Euler(5, 60, 0));
        tracker.ManualUpdate(row.deltaTime);
        ExpectNear(row.expected, root().position(), row.name);
        ExpectSameRotation(rootRotation, root().rotation(), row.name);
    }
}

TEST_F(CameraTrackerTest, StopUpdateWritesNeitherPositionNorRotation) {
    CameraTracker tracker(rig, *target);
    EXPECT_FALSE(tracker.stopUpdate());
    tracker.Setup(offset);
    tracker.SetSpeed(3);
    tracker.stopUpdate(true);
    const Quaternion turned = Quaternion::Euler(0, 90, 0);
    root().SetPositionAndRotation({3, 1, -2}, turned);
    // Read back from the transform rather than taken from the literals, because the comparisons
    // below are exact.
    const Vector3 heldPosition = root().position();
    const Quaternion heldRotation = root().rotation();
    for (int i = 0; i < 10; ++i)
        tracker.ManualUpdate(0.02f);
    EXPECT_EQ(root().position(), heldPosition);
    EXPECT_EQ(root().rotation(), heldRotation);

    // Resuming gives the same result as a first step from this start, so the ten held calls have
    // built up no movement.
    tracker.stopUpdate(false);
    tracker.ManualUpdate(0.02f);
    ExpectNear({2.9570675f, 1.24f, -2.36f}, root().position(), "resumed");
    ExpectSameRotation(rootRotation, root().rotation(), "resumed");
}

TEST_F(CameraTrackerTest, FocusImmediatelyStandsOnTheGoalAndStepsKeepItThere) {
    CameraTracker tracker(rig, *target);
    tracker.Setup(offset);
    tracker.SetSpeed(3);
    root().SetPositionAndRotation({-4, 0, 7}, Quaternion::Euler(0, 30, 10));
    // Unlike a step, this ignores the speed and puts the root on the goal in one call, which is
    // why the comparison can be exact.
    tracker.FocusImmediately();
    EXPECT_EQ(root().position(), goal);
    ExpectSameRotation(rootRotation, root().rotation(), "focused");
    for (int i = 0; i < 100; ++i)
        tracker.ManualUpdate(0.02f);
    EXPECT_EQ(root().position(), goal) << "a still target keeps the rig still";

    // Following a moved target: 1 - 0.94^n of the y and z error is closed after n steps.
    target->position({1, 2, 2});
    for (int i = 0; i < 10; ++i)
        tracker.ManualUpdate(0.02f);
    // The goal's y rises from 5 to 7, and each step leaves 94 % of the error. After ten steps
    // 0.94^10 = 0.5386 is left, so 0.4614 is closed and y is about 5.923.
    const float closed = 1 - std::pow(0.94f, 10.0f);
    ExpectNear({1, 5 + 2 * closed, -8}, root().position(), "ten steps after the target rose", 1e-4f);
}

TEST_F(CameraTrackerTest, AZeroOffsetFollowsSidewaysAtTheFullRate) {
    CameraTracker tracker(rig, *target);
    // Half of a zero offset's length is 0, so the sideways share cannot come from dividing by it.
    // The expected x of 2.88 fixes the full rate for this case.
    tracker.Setup(Vector3::zero());
    tracker.SetSpeed(3);
    root().position({3, 1, -2});
    tracker.ManualUpdate(0.02f);
    // Goal = the target (1, 0, 2); every axis closes k = 0.06.
    ExpectNear({3 - 2 * 0.06f, 1 - 0.06f, -2 + 4 * 0.06f}, root().position(), "zero offset");
}

TEST_F(CameraTrackerTest, ForwardPositionAndFieldOfViewAreTheMainCamerasInWorldSpace) {
    // No Setup call: reading the camera and setting its field of view do not depend on one.
    CameraTracker tracker(rig, *target);
    root().SetPositionAndRotation({0, 5, -10}, Quaternion::Euler(30, 0, 0));
    // Pitched down 30 degrees: forward (0, -sin 30, cos 30); the camera sits 1 m along it.
    ExpectNear({0, -0.5f, 0.8660254f}, tracker.forward(), "forward");
    ExpectNear({0, 4.5f, -9.1339746f}, tracker.position(), "position");
    tracker.SetFOV(45);
    EXPECT_EQ(rig.main->fieldOfView(), 45.0f);
}

TEST_F(CameraTrackerTest, ManualOffsetsAndResetDirectionChangeNothing) {
    CameraTracker tracker(rig, *target);
    tracker.Setup(offset);
    tracker.SetSpeed(3);
    // Starting on the goal means that any effect of the three calls below on offset or rotation
    // would show in the next step.
    tracker.FocusImmediately();
    tracker.SetOffsetPositionManually({4, 4, 4}, 1);
    tracker.SetOffsetRotationManually(Quaternion::Euler(0, 90, 0), 1);
    tracker.ResetDirection();
    tracker.ManualUpdate(0.02f);
    EXPECT_EQ(root().position(), goal);
    ExpectSameRotation(rootRotation, root().rotation(), "unchanged");
}

// Shakes run through the tween runner: they start moving in the frame after the call.
class CameraTrackerShakeTest : public CameraTrackerTest {
protected:
    // Advances a frame before each sample, so the first entry is the position after the first
    // tween step, not the rest position.
    std::vector<Vector3> RecordShakeRoot(int frames) {
        std::vector<Vector3> path;
        for (int i = 0; i < frames; ++i) {
            Frame(1.0f / 60.0f);
            path.push_back(rig.shakeRoot->localPosition());
        }
        return path;
    }
};

TEST_F(CameraTrackerShakeTest, ShakesTheShakeRootAlongTheViewingDirectionAndSettlesBack) {
    CameraTracker tracker(rig, *target);
    // Looking along +x: the shake has strength only on x.
    root().rotation(Quaternion::Euler(0, 90, 0));
    // The strength is the camera's forward scaled by 0.15, here (0.15, 0, 0), and it shows on the
    // shake root's local x.
    tracker.Shake(0.15f, 0.5f);
    EXPECT_EQ(rig.shakeRoot->localPosition(), Vector3::zero()) << "returns at once, nothing moved yet";
    // 40 frames at 60 per second last 0.667 s, longer than the 0.5 s shake, so the last sample is
    // taken after it has ended.
    const auto path = RecordShakeRoot(40);
    // A root that never moved would pass the bounds and the return to zero, so the largest swing
    // is checked too.
    float largest = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        EXPECT_LE(std::fabs(path[i].x), 0.15f + 1e-5f) << "frame " << i;
        EXPECT_NEAR(path[i].y, 0, 1e-5f) << "frame " << i;
        EXPECT_NEAR(path[i].z, 0, 1e-5f) << "frame " << i;
        largest = std::max(largest, std::fabs(path[i].x));
    }
    EXPECT_GT(largest, 0.001f) << "it did shake";
    EXPECT_EQ(path.back(), Vector3::zero()) << "back in place after half a second";
    // A finished shake must not leave a tween running.
    EXPECT_EQ(platform::Tweens::activeCount(), 0u);
}

TEST_F(CameraTrackerShakeTest, UsesTheFixedShakeSettings) {
    // Pitched and turned, so the strength vector has mixed signs on all axes.
    root().rotation(Quaternion::Euler(25, -40, 0));
    CameraTracker tracker(rig, *target);
    // The shake draws random directions, so the generator gets the same seed before each of the
    // two shakes; otherwise their paths could not be compared.
    platform::Random::InitState(11);
    tracker.Shake(0.15f, 0.3f);
    // 25 frames last about 0.417 s, so the 0.3 s shake is over before the generator is seeded
    // again and the two do not share random numbers.
    const auto shaken = RecordShakeRoot(25);

    // The same shake started by hand: 10 vibrations, 90 degrees randomness, no snapping, fade out.
    platform::Transform& reference = scene().CreateObject("Reference").transform();
    // The shake moves positions only, so the camera's forward is still the one Shake used.
    const Vector3 strength = rig.main->transform().forward() * 0.15f;
    platform::Random::InitState(11);
    platform::Tweens::ShakePosition(reference, 0.3f, strength, 10, 90, false, true);
    std::vector<Vector3> expected;
    for (int i = 0; i < 25; ++i) {
        Frame(1.0f / 60.0f);
        expected.push_back(reference.localPosition());
    }
    // Fatal, because the loop below indexes both vectors by the size of one.
    ASSERT_EQ(shaken.size(), expected.size());
    for (std::size_t i = 0; i < shaken.size(); ++i)
        ExpectNear(expected[i], shaken[i], "frame " + std::to_string(i), 1e-6f);
}

TEST_F(CameraTrackerShakeTest, TheShakeDoesNotDisturbTheFollow) {
    CameraTracker tracker(rig, *target);
    tracker.Setup(offset);
    tracker.SetSpeed(3);
    tracker.FocusImmediately();
    tracker.Shake(0.15f, 0.1f);
    bool shook = false;
    // Eight frames last about 0.133 s and cover the whole 0.1 s shake, including the return to
    // rest.
    for (int i = 0; i < 8; ++i) {
        Frame(1.0f / 60.0f);
        tracker.ManualUpdate(0.02f);
        // Latched, since the shake root is back at zero by the last frames.
        shook = shook || rig.shakeRoot->localPosition() != Vector3::zero();
        EXPECT_EQ(root().position(), goal) << "frame " << i;
    }
    EXPECT_TRUE(shook);
}

TEST_F(CameraTrackerShakeTest, AMissingShakeRootIsReportedAndNothingShakes) {
    // Only the rig root survives this, so the tracker is given a rig with neither camera nor shake
    // root and must still construct.
    platform::DestroyImmediate(rig.shakeRoot->sceneObject());
    // The camera went with its parent: the tracker still answers, through a stand-in.
    CameraTracker tracker(CameraRig{rig.root, nullptr, nullptr}, *target);
    tracker.Shake(0.15f, 0.1f);
    EXPECT_TRUE(log.HasError("[CameraTracker] Shake failed: the camera rig has no shake root")) << log.Dump();
    // The failed call must not have started a tween.
    EXPECT_EQ(platform::Tweens::activeCount(), 0u);
}

TEST_F(CameraTrackerTest, ADestroyedTargetIsReportedOnceAndTheRigStays) {
    CameraTracker tracker(rig, *target);
    tracker.Setup(offset);
    tracker.SetSpeed(3);
    tracker.FocusImmediately();
    // The tracker was built while the target existed, so it has to notice the loss on a later
    // call.
    platform::DestroyImmediate(target->sceneObject());
    for (int i = 0; i < 5; ++i)
        tracker.ManualUpdate(0.02f);
    // A different method meets the same lost target but must add no second error; the one logged
    // message names ManualUpdate because that was called first.
    tracker.FocusImmediately();
    EXPECT_EQ(root().position(), goal);
    EXPECT_EQ(log.CountErrors(), 1) << log.Dump();
    EXPECT_TRUE(log.HasError("[CameraTracker] ManualUpdate failed: the target was destroyed")) << log.Dump();
}

}  // namespace
