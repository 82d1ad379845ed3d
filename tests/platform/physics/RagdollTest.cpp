// A jointed figure switched between one animated compound and a ragdoll of its limbs.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/physics/Physics.h"
#include "tests/platform/physics/ContactRecorder.h"
#include "tests/platform/physics/RagdollFixture.h"

using namespace platform;

namespace {

class RagdollTest : public sgtest::RagdollFixture {};

// At rest; and at any moment of a landing, when the solver lets a limit give a little.
constexpr float kLimitToleranceDegrees = 3.0f;
constexpr float kLandingToleranceDegrees = 15.0f;

TEST_F(RagdollTest, TheTemplateGivesAFigureOfTenJointedLimbs) {
    ASSERT_TRUE(figure);
    EXPECT_EQ(ragdoll().limbCount(), 10);
    EXPECT_EQ(ragdoll().mainBody().get(), &mainBody());
    auto elbow = bone("Torso/UpperArmL/LowerArmL").sceneObject().GetComponent<HingeJoint>();
    ASSERT_TRUE(elbow);
    EXPECT_EQ(elbow->connectedBody().get(),
              bone("Torso/UpperArmL").sceneObject().GetComponent<Rigidbody>().get());
    EXPECT_FLOAT_EQ(elbow->maxAngle(), 140.0f);
    auto hip = bone("ThighL").sceneObject().GetComponent<ConeTwistJoint>();
    ASSERT_TRUE(hip);
    EXPECT_EQ(hip->connectedBody().get(), &mainBody());
    EXPECT_FLOAT_EQ(hip->swing1Limit(), 80.0f);
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(RagdollTest, WhileAnimatedEveryLimbColliderBelongsToTheMainBody) {
    ASSERT_TRUE(figure);
    Steps(1);
    EXPECT_FALSE(ragdoll().isRagdoll());
    for (const auto& c : colliders())
        EXPECT_EQ(c->attachedRigidbody().get(), &mainBody()) << c->sceneObject().name();

    // The game turns the main body dynamic itself; the figure follows.
    mainBody().isKinematic(false);
    Steps(1);
    EXPECT_TRUE(ragdoll().isRagdoll());
    for (const auto& c : colliders())
        EXPECT_EQ(c->attachedRigidbody().get(), c->sceneObject().GetComponent<Rigidbody>().get())
            << c->sceneObject().name();

    mainBody().isKinematic(true);
    Steps(1);
    EXPECT_FALSE(ragdoll().isRagdoll());
    for (const auto& c : colliders())
        EXPECT_EQ(c->attachedRigidbody().get(), &mainBody()) << c->sceneObject().name();
}

TEST_F(RagdollTest, LimbsLeaveTheAnimationWithTheVelocitiesItGaveThem) {
    ASSERT_TRUE(figure);
    Physics::gravity(Vector3::zero());
    Lift(1.0f);
    // The figure walks along +x at 2 m/s while its left shoulder turns at 100 degrees a second.
    Transform& shoulder = bone("Torso/UpperArmL");
    for (int i = 1; i <= 10; ++i) {
        figure->transform().position(figure->transform().position() + Vector3(0.04f, 0, 0));
        shoulder.localRotation(Quaternion::Euler(0, 0, 2.0f * static_cast<float>(i)));
        Steps(1);
    }
    ragdoll().SetRagdoll(true);
    // Every body carries the walk; the forearm also turns with its shoulder, 100 degrees a
    // second about +z = 1.745 rad/s.
    for (const auto& b : bodies())
        EXPECT_NEAR(b->velocity().x, 2.0f, 0.3f) << b->sceneObject().name();
    auto forearm = bone("Torso/UpperArmL/LowerArmL").sceneObject().GetComponent<Rigidbody>();
    EXPECT_NEAR(forearm->angularVelocity().z, 1.745f, 0.05f);
    const float before = figure->transform().position().x;
    Steps(5);
    EXPECT_NEAR(figure->transform().position().x - before, 0.2f, 0.03f) << "5 steps at 2 m/s";
}

TEST_F(RagdollTest, SwitchedBackTheLimbsAreOneKinematicBodyFollowingTheBonesAgain) {
    ASSERT_TRUE(figure);
    Lift(0.3f);
    ragdoll().SetRagdoll(true);
    Steps(60);
    ragdoll().SetRagdoll(false);
    EXPECT_TRUE(mainBody().isKinematic());
    Steps(1);
    for (const auto& c : colliders())
        EXPECT_EQ(c->attachedRigidbody().get(), &mainBody()) << c->sceneObject().name();
    // Stand it up and raise the left arm straight up: the forearm's collider is found there.
    figure->transform().SetPositionAndRotation(Vector3(0, 1.2f, 0), Quaternion::identity());
    for (const char* path :
         {"Torso", "Torso/UpperArmL", "Torso/UpperArmL/LowerArmL", "Torso/UpperArmR",
          "Torso/UpperArmR/LowerArmR", "Torso/Head", "ThighL", "ThighL/ShinL", "ThighR", "ThighR/ShinR"})
        bone(path).localRotation(Quaternion::identity());
    bone("Torso/UpperArmL").localRotation(Quaternion::Euler(0, 0, -90));
    Steps(1);
    Vector3 hand = bone("Torso/UpperArmL/LowerArmL").TransformPoint(Vector3(-0.13f, 0, 0));
    EXPECT_NEAR(hand.x, -0.2f, 1e-3f);
    EXPECT_NEAR(hand.y, 1.2f + 0.1f + 0.45f + 0.28f + 0.13f, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(Vector3(-0.2f, 1.2f + 0.1f + 0.45f + 0.28f + 0.13f, -1), Vector3(0, 0, 1), hit));
    EXPECT_EQ(&hit.collider->sceneObject(), &bone("Torso/UpperArmL/LowerArmL").sceneObject());
    EXPECT_EQ(hit.rigidbody.get(), &mainBody());
    // Kinematic: nothing moves it but its transform.
    Steps(20);
    EXPECT_EQ(figure->transform().position(), Vector3(0, 1.2f, 0));
}

TEST_F(RagdollTest, AWallContactReachesTheRootOncePerBeginInBothStates) {
    ASSERT_TRUE(figure);
    Physics::gravity(Vector3::zero());
    Lift(1.0f);
    auto& root = figure->AddComponent<sgtest::ContactRecorder>();
    Transform& forearm = bone("Torso/UpperArmR/LowerArmR");
    auto& limb = forearm.sceneObject().AddComponent<sgtest::ContactRecorder>();
    SceneObject& wall = scene().CreateObject("Wall");
    wall.AddComponent<BoxCollider>().size(Vector3(0.2f, 2, 2));
    auto enters = [&] {
        int n = 0;
        for (const std::string& l : root.lines)
            n += l == "0 CollisionEnter Wall";
        return n;
    };
    auto exits = [&] {
        int n = 0;
        for (const std::string& l : root.lines)
            n += l == "0 CollisionExit Wall";
        return n;
    };
    // Animated: the wall comes to the right hand (the forearm ends at x = 0.74).
    const Vector3 handHeight(0, forearm.position().y, 0);
    wall.transform().position(handHeight + Vector3(3, 0, 0));
    Steps(2);
    EXPECT_TRUE(root.lines.empty());
    wall.transform().position(handHeight + Vector3(0.82f, 0, 0));
    Steps(5);
    EXPECT_EQ(enters(), 1);
    EXPECT_EQ(exits(), 0);
    ASSERT_FALSE(root.collisions.empty());
    EXPECT_EQ(&root.collisions.front().GetContact(0).thisCollider->sceneObject(), &forearm.sceneObject());

    // The switch hands the forearm's collider over to its own body without ending the contact.
    ragdoll().SetRagdoll(true);
    Steps(1);
    EXPECT_EQ(enters(), 1);
    EXPECT_EQ(exits(), 0);
    EXPECT_EQ(root.lines.back(), "0 CollisionStay Wall");

    // As a ragdoll: away and back is one more begin.
    wall.transform().position(handHeight + Vector3(3, 0, 0));
    Steps(2);
    EXPECT_EQ(exits(), 1);
    wall.transform().position(
        Vector3(forearm.TransformPoint(Vector3(0.2f, 0, 0)).x + 0.05f, forearm.position().y, 0));
    Steps(1);
    EXPECT_EQ(enters(), 2);
    EXPECT_TRUE(limb.lines.empty()) << "messages go to the root, not to the limb";
}

TEST_F(RagdollTest, AWallContactThatStaysThroughTheSwitchNamesTheBodyTheLimbHasNow) {
    ASSERT_TRUE(figure);
    Physics::gravity(Vector3::zero());
    Lift(1.0f);
    Transform& forearm = bone("Torso/UpperArmR/LowerArmR");
    SceneObject& wall = scene().CreateObject("Wall");
    wall.AddComponent<BoxCollider>().size(Vector3(0.2f, 2, 2));
    auto& seen = wall.AddComponent<sgtest::ContactRecorder>();
    wall.transform().position(Vector3(0.82f, forearm.position().y, 0));
    Steps(3);
    Rigidbody* main = figure->GetComponent<Rigidbody>().get();
    Rigidbody* limb = forearm.sceneObject().GetComponent<Rigidbody>().get();
    ASSERT_NE(limb, nullptr);
    ASSERT_NE(limb, main);
    ASSERT_FALSE(seen.collisions.empty());
    EXPECT_EQ(seen.collisions.back().rigidbody.get(), main) << "animated, the limbs are the main body";

    // The hand-over keeps the contact (stays, no exit), and each stay names the body of its step.
    const std::vector<std::pair<bool, Rigidbody*>> switches{{true, limb}, {false, main}};
    for (const auto& [asRagdoll, body] : switches) {
        ragdoll().SetRagdoll(asRagdoll);
        const std::size_t before = seen.lines.size();
        Steps(1);
        ASSERT_EQ(seen.lines.size(), before + 1);
        EXPECT_EQ(seen.lines.back(), "0 CollisionStay " + figure->name());
        EXPECT_EQ(seen.collisions.back().rigidbody.get(), body) << (asRagdoll ? "ragdoll" : "animated");
        EXPECT_EQ(&seen.collisions.back().GetContact(0).otherCollider->sceneObject(), &forearm.sceneObject());
    }
}

// What the game does: the first wall contact turns the character's body dynamic, from inside
// the contact callback.
class FallOnContact : public Behaviour {
public:
    void OnCollisionEnter(const Collision&) override {
        if (auto body = GetComponent<Rigidbody>())
            body->isKinematic(false);
    }
};

TEST_F(RagdollTest, TurningDynamicInsideAContactCallbackLetsTheWallPushTheLimbs) {
    ASSERT_TRUE(figure);
    Physics::gravity(Vector3::zero());
    Lift(1.0f);
    figure->AddComponent<FallOnContact>();
    Transform& forearm = bone("Torso/UpperArmR/LowerArmR");
    SceneObject& wall = scene().CreateObject("Wall");
    wall.AddComponent<BoxCollider>().size(Vector3(0.2f, 2, 2));
    wall.transform().position(Vector3(0.82f, forearm.position().y, 0));
    Steps(1);
    EXPECT_TRUE(ragdoll().isRagdoll());
    const Vector3 before = forearm.position();
    // The wall sweeps on towards the body: now it pushes the arm in on its own.
    for (int i = 0; i < 10; ++i) {
        wall.transform().position(wall.transform().position() - Vector3(0.02f, 0, 0));
        Steps(1);
    }
    EXPECT_LT(forearm.position().x, before.x - 0.1f);
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(RagdollTest, APushOnTheMainBodyMovesTheWholeFigureAndItHoldsTogether) {
    ASSERT_TRUE(figure);
    Lift(0.05f);
    std::vector<std::pair<Transform*, Vector3>> bind;
    for (const auto& b : bodies())
        if (b.get() != &mainBody())
            bind.emplace_back(&b->transform(), b->transform().localPosition());
    ragdoll().SetRagdoll(true);
    Steps(150);
    std::vector<float> before;
    for (const auto& b : bodies())
        before.push_back(b->transform().position().x);
    mainBody().AddForce(Vector3(80, 0, 0), ForceMode::Impulse);
    Steps(25);
    auto all = bodies();
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_GT(all[i]->transform().position().x - before[i], 0.1f) << all[i]->sceneObject().name();
    // Each limb still hangs where its joint holds it on its parent.
    for (const auto& [t, local] : bind)
        EXPECT_LT(Vector3::Distance(t->localPosition(), local), 0.02f) << t->sceneObject().name();
}

// A pose, dropped with its lowest point `gap` metres above the floor, turned `yaw` degrees.
struct DropCase {
    sgtest::FigurePose pose;
    float gap;
    float yaw;
    std::string name;
};

std::vector<DropCase> DropCases() {
    std::vector<DropCase> cases;
    for (const sgtest::FigurePose& pose : sgtest::FigurePoses()) {
        cases.push_back({pose, 0.3f, 0.0f, std::string(pose.name)});
        cases.push_back({pose, 1.0f, 90.0f, std::string(pose.name) + "FromAMetreTurned"});
    }
    return cases;
}

class RagdollDropTest : public sgtest::RagdollFixture, public ::testing::WithParamInterface<DropCase> {};

// How far past its limits a joint is, in degrees (negative: inside them).
float PastLimits(const Joint& j, const sgtest::JointReading& r) {
    if (j.kind() == JointKind::Hinge) {
        const auto& h = static_cast<const HingeJoint&>(j);
        return std::max({h.minAngle() - r.twist, r.twist - h.maxAngle(), r.swing});
    }
    const auto& c = static_cast<const ConeTwistJoint&>(j);
    return std::max(std::fabs(r.twist) - c.twistLimit(), r.swing - r.swingLimit);
}

TEST_P(RagdollDropTest, ComesToRestOnTheFloorWithinItsJointLimits) {
    ASSERT_TRUE(figure);
    Pose(GetParam().pose);
    figure->transform().rotation(Quaternion::Euler(0, GetParam().yaw, 0));
    Lift(GetParam().gap);
    const Vector3 start = figure->transform().position();
    ragdoll().SetRagdoll(true);
    // While it falls and lands: nothing through the floor, no joint torn far open.
    float lowest = 1e9f;
    float worstOver = -1e9f;
    std::string worstJoint;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        lowest = std::min(lowest, Lowest());
        for (const auto& j : figure->GetComponentsInChildren<Joint>()) {
            float over = PastLimits(*j, Read(*j));
            if (over > worstOver) {
                worstOver = over;
                worstJoint = j->sceneObject().name() + " at step " + std::to_string(i);
            }
        }
    }
    EXPECT_GT(lowest, -0.05f) << "a limb went through the floor";
    EXPECT_LT(worstOver, kLandingToleranceDegrees) << worstJoint;
    // After 3 s: at rest, on the floor, inside its limits.
    EXPECT_GT(Lowest(), -0.02f);
    EXPECT_LT(Lowest(), 0.02f) << "not lying on the floor";
    for (const auto& j : figure->GetComponentsInChildren<Joint>())
        EXPECT_LT(PastLimits(*j, Read(*j)), kLimitToleranceDegrees) << j->sceneObject().name();
    // Calm: every limb below the speeds at which its figure may fall asleep.
    std::vector<Vector3> rest;
    for (const auto& b : bodies()) {
        EXPECT_LT(b->velocity().magnitude(), 0.2f) << b->sceneObject().name();
        EXPECT_LT(b->angularVelocity().magnitude(), 0.4f) << b->sceneObject().name();
        Vector3 moved = b->transform().position() - start;
        EXPECT_LT(std::sqrt(moved.x * moved.x + moved.z * moved.z), 2.0f) << b->sceneObject().name();
        rest.push_back(b->transform().position());
    }
    // And it stays put: no twitching while it lies there.
    Steps(50);
    for (std::size_t i = 0; i < rest.size(); ++i)
        EXPECT_LT(Vector3::Distance(bodies()[i]->transform().position(), rest[i]), 0.01f)
            << bodies()[i]->sceneObject().name();
}

INSTANTIATE_TEST_SUITE_P(Poses, RagdollDropTest, ::testing::ValuesIn(DropCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
