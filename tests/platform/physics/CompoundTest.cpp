// Colliders below a body form its shape and follow their transforms every step.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxSetCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/physics/ContactRecorder.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

class CompoundTest : public sgtest::EngineTest {};

TEST_F(CompoundTest, AnAnimatedLimbCarriesItsColliderIntoContact) {
    SceneObject& player = scene().CreateObject("Player");
    auto& body = player.AddComponent<Rigidbody>();
    body.isKinematic(true);
    auto& rec = player.AddComponent<sgtest::ContactRecorder>();
    SceneObject& leftArm = scene().CreateObject("LeftArm", &player);
    leftArm.transform().localPosition(Vector3(-1, 0, 0));
    auto& leftCollider = leftArm.AddComponent<BoxCollider>();
    SceneObject& rightArm = scene().CreateObject("RightArm", &player);
    rightArm.transform().localPosition(Vector3(1, 0, 0));
    auto& rightCollider = rightArm.AddComponent<BoxCollider>();
    SceneObject& wall = scene().CreateObject("Wall");
    wall.transform().position(Vector3(3, 0, 0));  // spans x 2.5 .. 3.5
    wall.AddComponent<BoxCollider>();

    for (int i = 0; i < 3; ++i)
        engine.Step(0.02f);
    EXPECT_TRUE(rec.lines.empty());
    EXPECT_EQ(leftCollider.attachedRigidbody().get(), &body);

    rightArm.transform().localPosition(Vector3(2.2f, 0, 0));  // now spans 1.7 .. 2.7
    engine.Step(0.02f);
    ASSERT_EQ(rec.lines, std::vector<std::string>{"0 CollisionEnter Wall"});
    const Collision& c = rec.collisions.back();
    ASSERT_GT(c.contactCount, 0);
    EXPECT_EQ(c.GetContact(0).thisCollider.get(), &rightCollider);
    EXPECT_NEAR(rightCollider.bounds().max().x, 2.7f, 1e-5f);

    // The body itself turns: the limb swings to the other side, out of the wall.
    player.transform().rotation(Quaternion::Euler(0, 180, 0));
    engine.Step(0.02f);
    EXPECT_EQ(rec.lines.back(), "0 CollisionExit Wall");
}

// The unit box of "Part" hangs from the body through "Mid"; scaling Mid (not the part itself)
// between steps resizes the box. Probed with a thin box at x, half-width 0.05.
struct LinkScaleRow {
    const char* name;
    float midScale;
    float probeX;
    bool hitBefore, hitAfter;
};

TEST_F(CompoundTest, ScalingALinkBetweenTheBodyAndItsColliderResizesTheShape) {
    const LinkScaleRow rows[] = {
        {"grown", 2.0f, 0.9f, false, true},   // half-width 0.5 -> 1.0
        {"shrunk", 0.5f, 0.4f, true, false},  // half-width 0.5 -> 0.25
        {"kept", 1.0f, 0.4f, true, true},     // an unscaled move of Mid changes nothing
    };
    for (const LinkScaleRow& row : rows) {
        SCOPED_TRACE(row.name);
        SceneObject& root = scene().CreateObject(std::string("Body-") + row.name);
        root.transform().position(Vector3(0, 0, 10.0f * static_cast<float>(&row - rows)));
        root.AddComponent<Rigidbody>().isKinematic(true);
        SceneObject& mid = scene().CreateObject("Mid", &root);
        SceneObject& part = scene().CreateObject("Part", &mid);
        part.AddComponent<BoxCollider>();
        const Vector3 at = root.transform().position();
        auto hits = [&] {
            return !Physics::OverlapBox(at + Vector3(row.probeX, 0, 0), Vector3(0.05f, 0.05f, 0.05f)).empty();
        };
        engine.Step(0.02f);
        EXPECT_EQ(hits(), row.hitBefore);
        mid.transform().localScale(Vector3(row.midScale, row.midScale, row.midScale));
        mid.transform().localRotation(Quaternion::Euler(0, 0, 90));  // a square box looks the same turned
        engine.Step(0.02f);
        EXPECT_EQ(hits(), row.hitAfter);
        DestroyImmediate(&root);
    }
}

TEST_F(CompoundTest, ATurningScaledLinkCarriesItsColliderByTheScaledOffset) {
    // Mid is scaled 2: Part's unit box, 0.5 m out along Mid's x, is a 2 m box centred 1 m out.
    SceneObject& root = scene().CreateObject("Body");
    root.AddComponent<Rigidbody>().isKinematic(true);
    SceneObject& mid = scene().CreateObject("Mid", &root);
    mid.transform().localScale(Vector3(2, 2, 2));
    SceneObject& part = scene().CreateObject("Part", &mid);
    part.transform().localPosition(Vector3(0.5f, 0, 0));
    part.AddComponent<BoxCollider>();
    auto hits = [](float x) {
        return !Physics::OverlapBox(Vector3(x, 0, 0), Vector3(0.05f, 0.05f, 0.05f)).empty();
    };
    engine.Step(0.02f);
    EXPECT_TRUE(hits(1.8f));
    EXPECT_FALSE(hits(-1.8f));
    // Half a turn about y between steps: the box now spans x -2 .. 0.
    mid.transform().localRotation(Quaternion::Euler(0, 180, 0));
    engine.Step(0.02f);
    EXPECT_FALSE(hits(1.8f));
    EXPECT_TRUE(hits(-1.8f));
}

TEST_F(CompoundTest, ABoxSetReportsAsOneColliderAndLetsThingsThroughItsHole) {
    // A wall 3 wide with a 1 x 1 hole in the middle, built from four boxes.
    SceneObject& wall = scene().CreateObject("Wall");
    auto& set = wall.AddComponent<BoxSetCollider>();
    set.AddBox(Vector3(-1, 0, 0), Vector3(1, 3, 0.2f));
    set.AddBox(Vector3(1, 0, 0), Vector3(1, 3, 0.2f));
    set.AddBox(Vector3(0, 1, 0), Vector3(1, 1, 0.2f));
    set.AddBox(Vector3(0, -1, 0), Vector3(1, 1, 0.2f));
    EXPECT_NEAR(set.bounds().size().x, 3.0f, 1e-5f);

    SceneObject& probe = scene().CreateObject("Probe");
    auto& rb = probe.AddComponent<Rigidbody>();
    rb.isKinematic(true);
    probe.AddComponent<BoxCollider>().size(Vector3(0.6f, 0.6f, 0.6f));
    auto& rec = probe.AddComponent<sgtest::ContactRecorder>();
    probe.transform().position(Vector3(0, 0, 0));  // in the hole
    engine.Step(0.02f);
    EXPECT_TRUE(rec.lines.empty()) << "the hole touches nothing";

    probe.transform().position(Vector3(0.5f, 0.5f, 0));  // overlaps the right and the top box
    engine.Step(0.02f);
    EXPECT_EQ(rec.lines, std::vector<std::string>{"0 CollisionEnter Wall"}) << "one pair, not one per box";
    ASSERT_GE(rec.collisions.back().contactCount, 1);
    EXPECT_EQ(rec.collisions.back().collider.get(), &set);
}

TEST_F(CompoundTest, ABoxSetContactHoldsThePointsOfEveryBoxItTouches) {
    // Two posts 1 wide with a 1 wide gap between them (x in [-1.5, -0.5] and [0.5, 1.5]).
    SceneObject& wall = scene().CreateObject("Wall");
    auto& set = wall.AddComponent<BoxSetCollider>();
    set.AddBox(Vector3(-1, 0, 0), Vector3(1, 3, 0.2f));
    set.AddBox(Vector3(1, 0, 0), Vector3(1, 3, 0.2f));
    auto kinematicBox = [&](const char* name, Vector3 size, Vector3 position) -> SceneObject& {
        SceneObject& o = scene().CreateObject(name);
        o.AddComponent<Rigidbody>().isKinematic(true);
        o.AddComponent<BoxCollider>().size(size);
        o.transform().position(position);
        return o;
    };
    // A plank 2 long first presses into the left post only; another box then touches that post,
    // and only after that does the plank slide across the gap into the right post, so the
    // plank's points on the two posts are found with the other box's in between.
    SceneObject& plank = kinematicBox("Plank", Vector3(2, 0.2f, 0.6f), Vector3(-0.6f, 0, 0));
    auto& rec = plank.AddComponent<sgtest::ContactRecorder>();
    engine.Step(0.02f);
    kinematicBox("Other", Vector3(0.4f, 0.4f, 0.6f), Vector3(-1, 1.2f, 0));
    engine.Step(0.02f);
    plank.transform().position(Vector3(0, 0, 0));
    engine.Step(0.02f);

    ASSERT_EQ(rec.lines, (std::vector<std::string>{"0 CollisionEnter Wall", "0 CollisionStay Wall",
                                                   "0 CollisionStay Wall"}));
    const Collision& c = rec.collisions.back();
    ASSERT_GE(c.contactCount, 2);
    int left = 0;
    int right = 0;
    for (int i = 0; i < c.contactCount; ++i) {
        const float x = c.contacts[static_cast<std::size_t>(i)].point.x;
        EXPECT_GT(std::fabs(x), 0.45f) << "point " << i << " lies in the gap, which holds no box";
        (x < 0 ? left : right) += 1;
    }
    EXPECT_GT(left, 0) << "no point on the left post";
    EXPECT_GT(right, 0) << "no point on the right post";
}

}  // namespace
