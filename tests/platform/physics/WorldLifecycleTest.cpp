// Which components take part in physics, and that nothing dangles when they go.

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/physics/ContactRecorder.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

// Each test builds objects in an engine scene, advances it in fixed 0.02 steps and judges who
// takes part in physics from outside: by overlap queries, by the contact lines a recorder
// collects, and by the world's own step count and step time.
class WorldLifecycle : public sgtest::EngineTest {};

TEST_F(WorldLifecycle, ObjectsOfANonLiveSceneNeverJoin) {
    Scene store("templates", false);
    SceneObject& t = store.CreateObject("Template");
    t.AddComponent<BoxCollider>();
    t.AddComponent<Rigidbody>();
    EXPECT_EQ(store.GetModule<PhysicsWorld>(), nullptr);
    EXPECT_TRUE(Physics::OverlapBox(Vector3::zero(), Vector3::one()).empty());
}

TEST_F(WorldLifecycle, DestroyedCollidersAndBodiesLeaveTheWorld) {
    SceneObject& a = scene().CreateObject("A");
    a.AddComponent<BoxCollider>();
    SceneObject& b = scene().CreateObject("B");
    b.AddComponent<Rigidbody>().useGravity(false);
    b.AddComponent<BoxCollider>();
    // The recorder goes on before the first step, so the enter from that step is caught. A and B
    // are both left at the default position, and B has no gravity, so they overlap from the start.
    auto& rec = a.AddComponent<sgtest::ContactRecorder>();
    engine.Step(0.02f);
    ASSERT_EQ(rec.lines, std::vector<std::string>{"0 CollisionEnter B"});
    DestroyImmediate(&b);
    // No step runs between the destroy and this check, so the exit must be delivered during
    // DestroyImmediate itself.
    EXPECT_EQ(rec.lines.back(), "0 CollisionExit B");
    EXPECT_EQ(Physics::OverlapBox(Vector3::zero(), Vector3::one()).size(), 1u);
    for (int i = 0; i < 3; ++i)
        engine.Step(0.02f);
    // Still one enter and one exit: the later steps must not report the lost contact again.
    EXPECT_EQ(rec.lines.size(), 2u);

    // A body removed on its own leaves its colliders behind as static ones.
    SceneObject& c = scene().CreateObject("C");
    // Five units up keeps C clear of A, whose collider is still at the origin.
    c.transform().position(Vector3(0, 5, 0));
    c.AddComponent<BoxCollider>();
    c.AddComponent<Rigidbody>();
    engine.Step(0.02f);
    DestroyImmediate(c.GetComponent<Rigidbody>().get());
    // Read only after the body is gone, because the step before may already have let C fall a
    // little. From here the height must stay exactly equal.
    float y = c.transform().position().y;
    for (int i = 0; i < 10; ++i)
        engine.Step(0.02f);
    EXPECT_EQ(c.transform().position().y, y);
    EXPECT_EQ(c.GetComponent<BoxCollider>()->attachedRigidbody().get(), nullptr);
    EXPECT_EQ(Physics::OverlapBox(Vector3(0, y, 0), Vector3(0.1f, 0.1f, 0.1f)).size(), 1u);
}

TEST_F(WorldLifecycle, StepsAreTimedOnlyWhileAsked) {
    SceneObject& box = scene().CreateObject("Box");
    box.AddComponent<Rigidbody>();
    box.AddComponent<BoxCollider>();
    PhysicsWorld* world = scene().GetModule<PhysicsWorld>();
    ASSERT_NE(world, nullptr);
    for (int i = 0; i < 5; ++i)
        engine.Step(0.02f);
    EXPECT_EQ(world->stepCount(), 5);
    EXPECT_EQ(world->stepSeconds(), 0.0) << "untimed by default";

    world->TimeSteps(true);
    for (int i = 0; i < 5; ++i)
        engine.Step(0.02f);
    const double timed = world->stepSeconds();
    EXPECT_GT(timed, 0.0);
    EXPECT_LT(timed, 5.0) << "seconds, not some other unit";

    world->TimeSteps(false);
    for (int i = 0; i < 5; ++i)
        engine.Step(0.02f);
    // Three runs of five steps give 15, so steps are counted whether or not they are timed.
    EXPECT_EQ(world->stepCount(), 15);
    EXPECT_EQ(world->stepSeconds(), timed) << "the total stays as it was while untimed";
}

}  // namespace
