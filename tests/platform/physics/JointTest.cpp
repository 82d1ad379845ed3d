// Joints between a body and the world or another body: where they hold, how far they turn.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/assets/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

class JointTest : public sgtest::EngineTest {
protected:
    // A 1 m rod along +x from its anchor at (0, 2, 0), held there by a joint to the world.
    template <class J>
    J& Rod(const char* name, float mass = 1.0f) {
        SceneObject& rod = scene().CreateObject(name);
        rod.transform().position(Vector3(0, 2, 0));
        auto& body = rod.AddComponent<Rigidbody>();
        body.mass(mass);
        body.automaticCenterOfMass(true);
        auto& capsule = rod.AddComponent<CapsuleCollider>();
        capsule.direction(0);
        capsule.radius(0.05f);
        capsule.height(1.0f);
        capsule.center(Vector3(0.5f, 0, 0));
        return rod.AddComponent<J>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(0.02f);
    }
    // Where the rod's far end is now.
    static Vector3 Tip(const Joint& joint) { return joint.transform().TransformPoint(Vector3(1, 0, 0)); }
};

void Push(Joint& joint, Vector3 angularVelocity) {
    joint.sceneObject().GetComponent<Rigidbody>()->angularVelocity(angularVelocity);
}

float TipDegrees(const Joint& joint) {
    Vector3 tip = joint.transform().TransformPoint(Vector3(1, 0, 0)) - joint.transform().position();
    return std::atan2(tip.y, tip.x) * Mathf::Rad2Deg;
}

struct HingeRow {
    const char* name;
    Vector3 axis;
    float restDegrees;  // where the rod comes to rest, turned about +z from +x
};

TEST_F(JointTest, AHorizontalRodOnAHingeSagsUntilItsLimitHoldsIt) {
    // Limits -30 .. 60 about the joint's axis. Gravity turns the rod about -z (tip down): that is
    // a negative angle about +z, so the lower limit holds it; about -z it is positive, so the
    // upper one does, 60 below the horizontal.
    const HingeRow rows[] = {
        {"aboutZ", Vector3(0, 0, 1), -30.0f},
        {"aboutMinusZ", Vector3(0, 0, -1), -60.0f},
    };
    for (const HingeRow& row : rows) {
        auto& hinge = Rod<HingeJoint>(row.name);
        hinge.axis(row.axis);
        hinge.secondaryAxis(Vector3(1, 0, 0));
        hinge.SetLimits(-30, 60);
        Push(hinge, Vector3(0, 0, -2));
        Steps(100);
        EXPECT_NEAR(TipDegrees(hinge), row.restDegrees, 2.0f) << row.name;
        Vector3 tip = Tip(hinge);
        EXPECT_NEAR(tip.z, 0.0f, 0.01f) << row.name << ": turned off its axis";
        EXPECT_NEAR(Vector3::Distance(hinge.transform().position(), Vector3(0, 2, 0)), 0.0f, 0.01f)
            << row.name << ": the anchor moved";
        EXPECT_LT(hinge.sceneObject().GetComponent<Rigidbody>()->angularVelocity().magnitude(), 0.05f)
            << row.name;
        hinge.sceneObject().SetActive(false);
    }
}

TEST_F(JointTest, ARodSpunIntoAHingeLimitStopsThereWithoutBouncingBack) {
    Physics::gravity(Vector3::zero());
    auto& hinge = Rod<HingeJoint>("Rod");
    hinge.axis(Vector3(0, 0, 1));
    hinge.SetLimits(-30, 60);
    Push(hinge, Vector3(0, 0, 6));  // 6.9 degrees a step
    float highest = -180;
    for (int i = 0; i < 30; ++i) {
        Steps(1);
        highest = std::max(highest, TipDegrees(hinge));
    }
    EXPECT_NEAR(highest, 60.0f, 3.0f);
    EXPECT_GT(TipDegrees(hinge), 55.0f) << "it bounced off the limit";
}

struct ConeRow {
    const char* name;
    Vector3 secondaryAxis;
    float restDegrees;  // below the horizontal
};

TEST_F(JointTest, AHorizontalRodOnAConeSagsUntilTheRimOfTheSwingGravityTurnsItAboutHoldsIt) {
    // Swing limits 30 (about the secondary axis) and 50 (about the third): gravity turns the
    // rod about world z, which is the third axis when the secondary is up, the secondary when
    // it is z itself. The cone stiffens over the last fifth of each range, so a steady load is
    // held at four fifths of the limit: 40 and 24 degrees.
    const ConeRow rows[] = {
        {"secondaryUp", Vector3(0, 1, 0), 40.0f},
        {"secondaryForward", Vector3(0, 0, 1), 24.0f},
    };
    for (const ConeRow& row : rows) {
        auto& cone = Rod<ConeTwistJoint>(row.name);
        cone.axis(Vector3(1, 0, 0));
        cone.secondaryAxis(row.secondaryAxis);
        cone.swing1Limit(30);
        cone.swing2Limit(50);
        cone.twistLimit(10);
        Steps(100);
        EXPECT_NEAR(TipDegrees(cone), -row.restDegrees, 2.0f) << row.name;
        EXPECT_NEAR(Tip(cone).z, 0.0f, 0.02f) << row.name;
        EXPECT_NEAR(Vector3::Distance(cone.transform().position(), Vector3(0, 2, 0)), 0.0f, 0.01f)
            << row.name;
        cone.sceneObject().SetActive(false);
    }
}

TEST_F(JointTest, ARodSpunAboutItsConesAxisStopsAtTheTwistLimit) {
    Physics::gravity(Vector3::zero());
    auto& cone = Rod<ConeTwistJoint>("Rod");
    cone.axis(Vector3(1, 0, 0));
    cone.twistLimit(20);
    Push(cone, Vector3(3, 0, 0));  // 3.4 degrees a step about the rod's own length
    float most = 0;
    for (int i = 0; i < 40; ++i) {
        Steps(1);
        Vector3 up = cone.transform().rotation() * Vector3::up();
        most = std::max(most, std::atan2(up.z, up.y) * Mathf::Rad2Deg);
    }
    // Stopped inside the limit's stiffening last fifth (16 .. 20), never spun past it.
    EXPECT_GT(most, 15.0f);
    EXPECT_LT(most, 21.0f);
    EXPECT_NEAR(Tip(cone).y, 2.0f, 0.01f) << "twisting only, no swing";
}

TEST_F(JointTest, ARefusedSettingOrAJointWithoutABodyIsLoggedAndLeavesTheJointAsItWas) {
    auto& hinge = Rod<HingeJoint>("Rod");
    hinge.SetLimits(10, -10);
    EXPECT_TRUE(log.HasError("[Physics] HingeJoint on 'Rod': limits 10..-10")) << log.Dump();
    EXPECT_FLOAT_EQ(hinge.minAngle(), -90.0f);
    EXPECT_FLOAT_EQ(hinge.maxAngle(), 90.0f);
    auto& cone = Rod<ConeTwistJoint>("Cone");
    cone.twistLimit(-5);
    EXPECT_TRUE(log.HasError("[Physics] ConeTwistJoint on 'Cone': twistLimit -5")) << log.Dump();
    EXPECT_FLOAT_EQ(cone.twistLimit(), 20.0f);
    hinge.connectedBody(hinge.sceneObject().GetComponent<Rigidbody>());
    EXPECT_TRUE(log.HasError("cannot connect a body to itself")) << log.Dump();
    EXPECT_FALSE(hinge.connectedBody());

    SceneObject& loose = scene().CreateObject("Loose");
    loose.AddComponent<HingeJoint>();
    Steps(1);
    EXPECT_TRUE(log.HasError("[Physics] Joint on 'Loose' does nothing: its object has no Rigidbody"))
        << log.Dump();
}

TEST_F(JointTest, AMisspeltJointFieldInATemplateNamesTheFileAndTheField) {
    Resources::SetRoot(std::string(SG_TEST_FIXTURES) + "/physics");
    Ref<SceneObject> t = Resources::Load<SceneObject>("Bad/MisspeltLimit");
    EXPECT_FALSE(t);
    EXPECT_TRUE(log.HasError("MisspeltLimit.json")) << log.Dump();
    EXPECT_TRUE(log.HasError("_maxAngel")) << log.Dump();
    Resources::UnloadAll();
}

}  // namespace
