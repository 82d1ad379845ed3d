// Contacts of bodies at rest: the world skips the narrow phase of a pair that stays as it was,
// so a change that such a pair cannot see in its objects' poses must still reach its contacts on
// the very next step.

#include <gtest/gtest.h>

#include "platform/core/Object.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/physics/BoxOnFloor.h"
#include "tests/platform/physics/ContactRecorder.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

class RestingContactsTest : public sgtest::EngineTest {};

// A box asleep on a floor, both of friction 0.6 combined by the minimum, is shoved along x at
// 3 m/s. On the old surface its first step loses 0.6 · 9.81 m/s² · 0.02 s ≈ 0.118 m/s. Turned to
// ice (friction 0) while the box lay still, the surface takes effect in that same first step: the
// contact points the step finds anew carry it (those kept from before keep theirs until
// replaced, as in any step), so the box keeps clearly more of its speed. The same holds when the
// floor's collider takes another material (ice) instead of its own being edited.
TEST_F(RestingContactsTest, ASurfaceChangedUnderASleepingBodyActsOnItsFirstStepAwake) {
    enum class Change { None, Floor, Box, FloorSwapped };
    auto firstStepSpeed = [&](Change change) {
        Ref<PhysicMaterial> floorSurface = New<PhysicMaterial>();
        Ref<PhysicMaterial> boxSurface = New<PhysicMaterial>();
        for (PhysicMaterial* m : {floorSurface.get(), boxSurface.get()}) {
            m->dynamicFriction(0.6f);
            m->frictionCombine(PhysicMaterialCombine::Minimum);
        }
        // made before the box settles, so that nothing but the swap itself can tell physics
        Ref<PhysicMaterial> ice = New<PhysicMaterial>();
        ice->dynamicFriction(0);
        ice->frictionCombine(PhysicMaterialCombine::Minimum);
        const sgtest::BoxOnFloor made = sgtest::MakeBoxOnFloor(scene(), floorSurface, boxSurface);
        SceneObject& floor = made.floor;
        SceneObject& box = made.box;
        Rigidbody& rb = made.body;
        for (int i = 0; i < 200; ++i)
            engine.Step(0.02f);
        EXPECT_TRUE(rb.IsSleeping());
        if (change == Change::Floor)
            floorSurface->dynamicFriction(0);
        if (change == Change::Box)
            boxSurface->dynamicFriction(0);
        if (change == Change::FloorSwapped)
            floor.GetComponent<BoxCollider>()->sharedMaterial(ice);
        rb.AddForce(Vector3(3, 0, 0), ForceMode::VelocityChange);
        engine.Step(0.02f);
        const float speed = rb.velocity().x;
        DestroyImmediate(floor);
        DestroyImmediate(box);
        return speed;
    };
    const float unchanged = firstStepSpeed(Change::None);
    EXPECT_NEAR(unchanged, 3.0f - 0.6f * 9.81f * 0.02f, 0.01f);
    EXPECT_GT(firstStepSpeed(Change::Floor), unchanged + 0.03f) << "the floor's material";
    EXPECT_GT(firstStepSpeed(Change::Box), unchanged + 0.03f) << "the box's material";
    EXPECT_GT(firstStepSpeed(Change::FloorSwapped), unchanged + 0.03f)
        << "the floor's collider given another material";
}

// A kinematic body holds still while its child collider is moved in place, as an animated limb
// is: the child's contact with the floor reports the new depth on the next step.
TEST_F(RestingContactsTest, AChildMovedUnderAStillKinematicBodyReportsItsNewDepth) {
    int step = 0;
    SceneObject& floor = scene().CreateObject("Floor");
    floor.AddComponent<BoxCollider>().size(Vector3(20, 1, 20));
    floor.transform().position(Vector3(0, -0.5f, 0));
    SceneObject& arm = scene().CreateObject("Arm");
    arm.transform().position(Vector3(0, 1, 0));
    arm.AddComponent<Rigidbody>().isKinematic(true);
    auto& recorder = arm.AddComponent<sgtest::ContactRecorder>();
    recorder.step = &step;
    SceneObject& hand = scene().CreateObject("Hand");
    hand.transform().SetParent(&arm.transform(), false);
    // A 0.2 m box whose bottom is 2 mm into the floor (its top is y = 0).
    hand.transform().localPosition(Vector3(0, -0.902f, 0));
    hand.AddComponent<BoxCollider>().size(Vector3(0.2f, 0.2f, 0.2f));
    for (; step < 20; ++step)
        engine.Step(0.02f);
    ASSERT_FALSE(recorder.collisions.empty());
    EXPECT_NEAR(recorder.collisions.back().contacts[0].separation, -0.002f, 1e-4f);

    // 6 mm further down.
    hand.transform().localPosition(Vector3(0, -0.908f, 0));
    recorder.collisions.clear();
    engine.Step(0.02f);
    ASSERT_EQ(recorder.collisions.size(), 1u);
    const Collision& c = recorder.collisions.back();
    ASSERT_GT(c.contactCount, 0);
    for (int i = 0; i < c.contactCount; ++i)
        EXPECT_NEAR(c.contacts[static_cast<std::size_t>(i)].separation, -0.008f, 1e-4f) << "point " << i;
}

}  // namespace
