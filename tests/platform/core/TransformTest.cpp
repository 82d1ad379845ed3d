/*
 * Checks the rotation convention and the arithmetic that links local and world poses through a
 * parent. The quaternion test needs no scene; the others build small hierarchies in the fixture's
 * scene, write a pose on one side and read it back on the other. Reparenting is checked for both
 * the poses and the bookkeeping of children and scene roots.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {
class TransformTest : public sgtest::EngineTest {};

// Compares each component with an absolute tolerance, and carries on after a mismatch so that one
// run shows all the wrong axes.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}
}  // namespace

TEST(QuaternionTest, EulerAppliesZThenXThenYInALeftHandedWorld) {
    // A positive turn about +y swings forward towards +x (left-handed, y up).
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right(), "yaw");
    // z first: right → up; then x: up → forward.
    ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3::right(), Vector3::forward(), "z then x");
    // x first would have given up here instead.
    ExpectNear(Quaternion::Euler(90, 0, 0) * (Quaternion::Euler(0, 0, 90) * Vector3::right()),
               Quaternion::Euler(90, 0, 90) * Vector3::right(), "composition");
    // The angles keep x well away from 90 degrees, where y and z turn about the same axis and
    // cannot be told apart again.
    Vector3 e = Quaternion::Euler(30, 45, 10).eulerAngles();
    ExpectNear(e, Vector3(30, 45, 10), "round trip");
}

TEST_F(TransformTest, WorldValuesComposeThroughTheParentChain) {
    SceneObject& p = scene().CreateObject("p");
    SceneObject& c = scene().CreateObject("c", &p);
    p.transform().position(Vector3(10, 0, 0));
    p.transform().rotation(Quaternion::Euler(0, 90, 0));
    p.transform().localScale(Vector3(2, 2, 2));
    c.transform().localPosition(Vector3(0, 0, 1));
    // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0)
    // and moves to (12, 0, 0).
    ExpectNear(c.transform().position(), Vector3(12, 0, 0), "child position");
    ExpectNear(c.transform().forward(), Vector3::right(), "child forward");
    ExpectNear(c.transform().lossyScale(), Vector3(2, 2, 2), "scale");
    c.transform().position(Vector3(10, 4, 0));
    // The setter undoes the parent: 4 above it, divided by its scale of 2, is a local y of 2.
    ExpectNear(c.transform().localPosition(), Vector3(0, 2, 0), "world set");
    ExpectNear(p.transform().InverseTransformPoint(p.transform().TransformPoint(Vector3(1, 2, 3))),
               Vector3(1, 2, 3), "inverse");
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValuesAsAsked) {
    SceneObject& p = scene().CreateObject("p");
    p.transform().position(Vector3(0, 5, 0));
    p.transform().rotation(Quaternion::Euler(0, 0, 90));
    SceneObject& a = scene().CreateObject("a");
    SceneObject& b = scene().CreateObject("b");
    a.transform().position(Vector3(1, 1, 1));
    b.transform().position(Vector3(1, 1, 1));
    // The flag picks what survives: true rewrites a's local position to (-4, -1, 1) so that its
    // world pose stays, false lets b move in the world.
    a.transform().SetParent(&p.transform(), true);
    b.transform().SetParent(&p.transform(), false);
    ExpectNear(a.transform().position(), Vector3(1, 1, 1), "world stays");
    ExpectNear(b.transform().localPosition(), Vector3(1, 1, 1), "local stays");
    EXPECT_EQ(p.transform().childCount(), 2);
    EXPECT_EQ(scene().roots().size(), 1u);
    a.transform().SetParent(nullptr);
    ExpectNear(a.transform().position(), Vector3(1, 1, 1), "back to root");
    EXPECT_EQ(scene().roots().size(), 2u);
}

TEST_F(TransformTest, ParentingIntoOwnSubtreeIsRefused) {
    SceneObject& p = scene().CreateObject("p");
    SceneObject& c = scene().CreateObject("c", &p);
    // The refused call must leave both links as they were, or the two objects would form a cycle.
    p.transform().SetParent(&c.transform());
    EXPECT_TRUE(log.HasError("cannot become a child of itself"));
    EXPECT_EQ(p.transform().parent(), nullptr);
    EXPECT_EQ(c.transform().parent(), &p.transform());
    EXPECT_EQ(p.transform().Find("c"), &c.transform());
}
