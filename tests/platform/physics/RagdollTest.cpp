// A jointed figure switched between one animated compound and a ragdoll of its limbs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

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
    EXPECT_EQ(elbow->connectedBody().get(), bone("Torso/UpperArmL").sceneObject().GetComponent<Rigidbody>().get());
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

class RagdollDropTest : public sgtest::RagdollFixture, public ::testing::WithParamInterface<sgtest::FigurePose> {};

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
    Pose(GetParam());
    Lift(0.3f);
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

INSTANTIATE_TEST_SUITE_P(Poses, RagdollDropTest, ::testing::ValuesIn(sgtest::FigurePoses()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
namespace {
TEST_F(RagdollTest, DISABLED_Summary) {
    const char* which = std::getenv("POSE");
    for (const auto& p : sgtest::FigurePoses()) {
        if (which && std::string(which) != p.name) continue;
        Pose(p);
        Lift(0.3f);
        ragdoll().SetRagdoll(true);
        for (int i = 0; i < 200; ++i) {
            Steps(1);
            if (i % 10 == 9) {
                float v = 0, w = 0; int z = 0; std::string vn, wn;
                for (const auto& b : bodies()) { if (b->velocity().magnitude() > v) { v = b->velocity().magnitude(); vn = b->sceneObject().name(); } if (b->angularVelocity().magnitude() > w) { w = b->angularVelocity().magnitude(); wn = b->sceneObject().name(); } z += b->IsSleeping(); }
                float over = -99; std::string on;
                for (const auto& j : figure->GetComponentsInChildren<Joint>()) { float o = PastLimits(*j, Read(*j)); if (o > over) { over = o; on = j->sceneObject().name(); } }
                printf("%d low %.3f v %.2f %s w %.2f %s sleep %d over %.1f %s\n", i + 1, Lowest(), v, vn.c_str(), w, wn.c_str(), z, over, on.c_str());
            }
        }
    }
}
TEST_F(RagdollTest, DISABLED_Dump) {
    const char* which = std::getenv("POSE");
    for (const auto& j : figure->GetComponentsInChildren<Joint>()) { auto r = j->referencePosition(); auto q = j->referenceRotation(); printf("ref %s %.3f %.3f %.3f q %.3f %.3f %.3f %.3f\n", j->sceneObject().name().c_str(), r.x, r.y, r.z, q.x, q.y, q.z, q.w); }
    for (const auto& p : sgtest::FigurePoses()) {
        if (which && std::string(which) != p.name) continue;
        Pose(p);
        Lift(0.3f);
        ragdoll().SetRagdoll(true);
        for (int i = 0; i < 300; ++i) {
            Steps(1);
            if (i % 10 == 0 || i < 5) {
                printf("step %d lowest %.3f ", i, Lowest());
                { Transform& h = bone("Torso/Head"); Vector3 c = h.TransformPoint(Vector3(0, 0.12f, 0)); RaycastHit hit; bool ok = Physics::Raycast(c + Vector3(0, 2, 0), Vector3(0, -1, 0), hit); printf("HEAD c %.3f hit %d %.3f %s ", c.y, ok, hit.point.y, hit.collider ? hit.collider->sceneObject().name().c_str() : "-"); }
                for (const auto& c : colliders()) if (c->bounds().min().y < 0.0f) { auto b = c->attachedRigidbody(); printf("[%s %.3f body %s pos %.3f tpos %.3f] ", c->sceneObject().name().c_str(), c->bounds().min().y, b ? b->sceneObject().name().c_str() : "-", b ? b->position().y : 0.f, c->transform().position().y); }
                for (const auto& b : bodies())
                    printf("%s y%.2f v%.2f w%.2f%s | ", b->sceneObject().name().c_str(), b->transform().position().y, b->velocity().magnitude(), b->angularVelocity().magnitude(), b->IsSleeping() ? "z" : "");
                printf("\n");
                for (const auto& j : figure->GetComponentsInChildren<Joint>()) {
                    auto r = Read(*j);
                    printf("  %s tw %.1f sw %.1f lim %.1f\n", j->sceneObject().name().c_str(), r.twist, r.swing, r.swingLimit);
                }
            }
        }
        break;
    }
}
}
