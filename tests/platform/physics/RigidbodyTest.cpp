// Body motion against closed forms: one semi-implicit Euler step of length dt per physics step.

#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

// Checks how a body's velocity and position change when the engine is stepped in 0.02 s frames.
// Apart from the mass check, which takes no step, a test sets up its bodies, steps the scene the
// bodies share and compares the result with a number worked out by hand. The velocity is updated
// before the position, so under constant gravity the distance after n steps grows with 1 + 2 + ...
// + n. Forces and setters take effect through the steps that follow them, so they come before the
// frames being measured.
class RigidbodyTest : public sgtest::EngineTest {
protected:
    // The body keeps its default gravity, which the fall test relies on; tests of other effects
    // switch it off or set it themselves.
    Rigidbody& MakeBody(const char* name, Vector3 at, float mass = 1) {
        SceneObject& o = scene().CreateObject(name);
        o.transform().position(at);
        o.AddComponent<SphereCollider>();
        auto& rb = o.AddComponent<Rigidbody>();
        rb.mass(mass);
        return rb;
    }
    // Has no Rigidbody, so it stays in place as a static collider while bodies land on it.
    SceneObject& MakeFloor() {
        SceneObject& floor = scene().CreateObject("Floor");
        floor.AddComponent<BoxCollider>().size(Vector3(20, 1, 20));
        floor.transform().position(Vector3(0, -0.5f, 0));  // top face at y = 0
        return floor;
    }
};

TEST_F(RigidbodyTest, ForceModesMatchTheirClosedFormAfterOneStep) {
    // m = 2 kg, dt = 0.02 s, vector (10, 0, -4): Δv = F·dt/m, a·dt, J/m, Δv.
    struct Case {
        ForceMode mode;
        Vector3 expected;
    };
    // Mass 2 and a step other than 1 s keep the four modes apart. For x = 10: 10 · 0.02 / 2 = 0.1,
    // 10 · 0.02 = 0.2, 10 / 2 = 5, and 10 unchanged.
    const Case cases[] = {{ForceMode::Force, {0.1f, 0, -0.04f}},
                          {ForceMode::Acceleration, {0.2f, 0, -0.08f}},
                          {ForceMode::Impulse, {5, 0, -2}},
                          {ForceMode::VelocityChange, {10, 0, -4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The bodies of all cases start at the same point, so the last one must go before the next
        // is made, or the two would overlap and collide.
        scene().Clear();
        Rigidbody& rb = MakeBody("Body", Vector3(0, 10, 0), 2);
        rb.useGravity(false);
        rb.AddForce(Vector3(10, 0, -4), c.mode);
        engine.Step(0.02f);
        // The expected values hold for exactly one physics step, so another count ends the test
        // here.
        ASSERT_EQ(engine.physicsStepsLastFrame(), 1);
        EXPECT_NEAR(rb.velocity().x, c.expected.x, 1e-5f);
        EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-6f);
        EXPECT_NEAR(rb.velocity().z, c.expected.z, 1e-5f);
        // A continuous force lasts one step only.
        engine.Step(0.02f);
        // A force still acting in the second step would double the first case from 0.1 to 0.2.
        EXPECT_NEAR(rb.velocity().x, c.expected.x, 1e-5f);
    }
}

TEST_F(RigidbodyTest, FallsUnderGravityAsTheClosedFormSays) {
    Rigidbody& rb = MakeBody("Body", Vector3(0, 100, 0));
    for (int i = 0; i < 50; ++i)
        engine.Step(0.02f);
    // v_n = g·n·dt, y_n = y0 + g·dt²·n(n+1)/2 with n = 50.
    EXPECT_NEAR(rb.velocity().y, -9.81f, 1e-3f);
    // 0.0004 is dt² and 1275 is 50 · 51 / 2, a drop of about 5.003 m. The continuous formula
    // g·t²/2 would give 4.905 m, well outside the tolerance.
    EXPECT_NEAR(rb.transform().position().y, 100.0f - 9.81f * 0.0004f * 1275.0f, 1e-3f);
    EXPECT_NEAR(rb.transform().position().x, 0.0f, 1e-6f);
}

TEST_F(RigidbodyTest, GravityCanBeChangedAndSwitchedOffPerBody) {
    Physics::gravity(Vector3(0, 0, 5));
    Rigidbody& pulled = MakeBody("Pulled", Vector3(0, 0, 0));
    // Placed 10 m aside so that the two balls never touch.
    Rigidbody& floating = MakeBody("Floating", Vector3(10, 0, 0));
    floating.useGravity(false);
    for (int i = 0; i < 10; ++i)
        engine.Step(0.02f);
    // 5 m/s² over 10 steps of 0.02 s gives 1 m/s.
    EXPECT_NEAR(pulled.velocity().z, 1.0f, 1e-4f);
    EXPECT_EQ(floating.velocity(), Vector3::zero());
}

TEST_F(RigidbodyTest, DragDividesVelocityEachStep) {
    Rigidbody& rb = MakeBody("Body", Vector3(0, 0, 0));
    rb.useGravity(false);
    rb.drag(5);
    rb.velocity(Vector3(10, 0, 0));
    engine.Step(0.02f);
    // The divisor is 1 + drag · dt = 1 + 5 · 0.02 = 1.1, leaving about 9.091 m/s. Multiplying by 1
    // - drag · dt instead would leave 9.0 and fail.
    EXPECT_NEAR(rb.velocity().x, 10.0f / 1.1f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicFollowsItsTransformAndFallsOnceDynamic) {
    Rigidbody& rb = MakeBody("Body", Vector3(0, 5, 0));
    rb.isKinematic(true);
    // This push must be dropped, not kept for later: if it were applied once the body turns
    // dynamic, the height checked at the end would be far off.
    rb.AddForce(Vector3(0, 100, 0), ForceMode::VelocityChange);
    for (int i = 0; i < 10; ++i)
        engine.Step(0.02f);
    EXPECT_EQ(rb.transform().position(), Vector3(0, 5, 0)) << "no gravity, no forces while kinematic";
    rb.transform().position(Vector3(1, 6, 0));
    engine.Step(0.02f);
    EXPECT_EQ(rb.transform().position(), Vector3(1, 6, 0));
    EXPECT_NEAR(rb.position().x, 1.0f, 1e-6f);

    engine.Step(0.02f);  // one still step: no motion velocity left over from the move
    rb.isKinematic(false);
    for (int i = 0; i < 25; ++i)
        engine.Step(0.02f);
    // 325 is 25 · 26 / 2, so the body falls about 1.275 m from y = 6 after the switch, starting
    // from rest.
    EXPECT_NEAR(rb.transform().position().y, 6.0f - 9.81f * 0.0004f * 325.0f, 1e-3f);
}

TEST_F(RigidbodyTest, ABoxComesToRestOnTheFloorAndWakesWhenPushed) {
    MakeFloor();
    SceneObject& box = scene().CreateObject("Box");
    box.transform().position(Vector3(0, 2, 0));
    box.AddComponent<BoxCollider>();
    auto& rb = box.AddComponent<Rigidbody>();
    for (int i = 0; i < 250; ++i)
        engine.Step(0.02f);
    // The box is 1 m high, so its centre rests half a metre above the floor's top.
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(rb.IsSleeping());

    rb.AddForce(Vector3(3, 0, 0), ForceMode::VelocityChange);
    // The push wakes the body at once, before any step runs.
    EXPECT_FALSE(rb.IsSleeping());
    for (int i = 0; i < 10; ++i)
        engine.Step(0.02f);
    // Without friction, 3 m/s for 0.2 s would carry it 0.6 m; the bound leaves room for what
    // friction takes.
    EXPECT_GT(box.transform().position().x, 0.2f);
}

TEST_F(RigidbodyTest, AStaticColliderMovedByItsTransformPushesASleepingBody) {
    MakeFloor();
    SceneObject& box = scene().CreateObject("Box");
    box.transform().position(Vector3(0, 0.5f, 0));
    box.AddComponent<BoxCollider>();
    auto& rb = box.AddComponent<Rigidbody>();
    SceneObject& wall = scene().CreateObject("Wall");
    wall.AddComponent<BoxCollider>().size(Vector3(1, 2, 4));
    // Being 4 m deep, the wall starts with its near face at z = 1, half a metre clear of the box,
    // so the box can fall asleep undisturbed.
    wall.transform().position(Vector3(0, 1, 3));
    for (int i = 0; i < 200; ++i)
        engine.Step(0.02f);
    // An awake box would be pushed anyway and prove nothing about waking.
    ASSERT_TRUE(rb.IsSleeping());
    // The wall slides along -z at 4 m/s through the box's place.
    for (int i = 0; i < 40; ++i) {
        wall.transform().position(wall.transform().position() + Vector3(0, 0, -0.08f));
        engine.Step(0.02f);
    }
    // After 40 moves of 0.08 m the wall's centre is at z = -0.2 and its leading face at z = -2.2,
    // past the box's starting place.
    EXPECT_LT(box.transform().position().z, -0.3f) << "the box was shoved, not left asleep inside the wall";
}

TEST_F(RigidbodyTest, ConstraintsFreezeAxes) {
    Rigidbody& rb = MakeBody("Body", Vector3(0, 0, 0));
    rb.constraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    // Pushes along a free and a frozen axis together; gravity also pulls on the frozen one.
    rb.AddForce(Vector3(1, 1, 0), ForceMode::VelocityChange);
    for (int i = 0; i < 5; ++i)
        engine.Step(0.02f);
    // Compared exactly, since a frozen axis must not drift at all.
    EXPECT_EQ(rb.transform().position().y, 0.0f);
    EXPECT_NEAR(rb.transform().position().x, 0.1f, 1e-4f);
}

TEST_F(RigidbodyTest, NegativeMassIsRefusedWithALoggedError) {
    // Mass 3 differs from the helper's default of 1, so keeping the old value can be told from
    // falling back to 1.
    Rigidbody& rb = MakeBody("Body", Vector3(0, 0, 0), 3);
    rb.mass(-1);
    EXPECT_EQ(rb.mass(), 3.0f);
    EXPECT_TRUE(log.HasError("[Physics]"));
}

TEST_F(RigidbodyTest, ABodyTurnsAboutItsCentreOfMass) {
    // A ball whose centre is 1 m along +x from its object's origin, spun at a quarter turn a
    // second about +y for one second. Turning (x, z) by +90 about y gives (z, -x).
    struct Case {
        const char* name;
        bool automatic;
        Vector3 center;  // explicit centre of mass, when not automatic
        Vector3 origin;  // where the object's origin ends
    };
    const Case cases[] = {
        {"automatic", true, {}, {1, 0, 1}},            // pivot (1,0,0): origin (-1,0,0) from it -> (0,0,1)
        {"atTheOrigin", false, {0, 0, 0}, {0, 0, 0}},  // the origin is the pivot
        {"halfway", false, {0.5f, 0, 0}, {0.5f, 0, 0.5f}},
    };
    // With no gravity the centre of mass stays put, and the origin's whole movement comes from the
    // spin.
    Physics::gravity(Vector3::zero());
    float x = 0;
    for (const Case& c : cases) {
        SceneObject& o = scene().CreateObject(c.name);
        o.transform().position(Vector3(x, 0, 0));
        o.AddComponent<SphereCollider>().center(Vector3(1, 0, 0));
        auto& rb = o.AddComponent<Rigidbody>();
        // Drag would slow the spin and leave the turn short of 90°.
        rb.angularDrag(0);
        if (c.automatic)
            rb.automaticCenterOfMass(true);
        else
            rb.centerOfMass(c.center);
        // Velocities are those of the centre of mass, which the body finds at its first step.
        engine.Step(0.02f);
        // π/2 rad/s over 50 steps of 0.02 s is one quarter turn. Only the spin is set, so the
        // centre of mass has no speed of its own.
        rb.angularVelocity(Vector3(0, Mathf::PI / 2, 0));
        for (int i = 0; i < 50; ++i)
            engine.Step(0.02f);
        Vector3 moved = o.transform().position() - Vector3(x, 0, 0);
        EXPECT_NEAR(moved.x, c.origin.x, 0.01f) << c.name;
        EXPECT_NEAR(moved.z, c.origin.z, 0.01f) << c.name;
        EXPECT_NEAR(Vector3::Distance(rb.position(), o.transform().position()), 0.0f, 1e-4f)
            << c.name << ": position() is the object's origin, not its centre";
        // The finished ball is switched off and the next one starts 10 m further along x, so the
        // cases cannot disturb each other; the offset is taken out again when measuring.
        o.SetActive(false);
        x += 10;
    }
}

}  // namespace
