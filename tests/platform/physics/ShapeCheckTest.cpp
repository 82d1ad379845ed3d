// One convex piece tried against the colliders of one object, without moving anything.

#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxSetCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

ShapePrimitive Sphere(float radius, Vector3 center = Vector3::zero()) {
    ShapePrimitive p;
    p.kind = ShapePrimitive::Kind::Sphere;
    p.radius = radius;
    p.center = center;
    return p;
}

ShapePrimitive Box(Vector3 halfExtents) {
    ShapePrimitive p;
    p.kind = ShapePrimitive::Kind::Box;
    p.halfExtents = halfExtents;
    return p;
}

ShapePrimitive Capsule(float radius, float height, int direction) {
    ShapePrimitive p;
    p.kind = ShapePrimitive::Kind::Capsule;
    p.radius = radius;
    p.height = height;
    p.direction = direction;
    return p;
}

// A wall 0.2 m thick at z = 0 with a slot x in [-0.5, 0.5] cut through its whole height:
// the boxes span x in [-1.5, -0.5] and [0.5, 1.5], y in [-2, 2].
class ShapeCheckTest : public sgtest::EngineTest {
protected:
    ShapeCheckTest() : wall(scene().CreateObject("Wall")) {
        BoxSetCollider& boxes = wall.AddComponent<BoxSetCollider>();
        boxes.AddBox(Vector3(-1, 0, 0), Vector3(1, 4, 0.2f));
        boxes.AddBox(Vector3(1, 0, 0), Vector3(1, 4, 0.2f));
    }

    SceneObject& wall;
};

TEST_F(ShapeCheckTest, PiecesTouchTheWallExactlyWhereTheirSizeReachesIt) {
    const Quaternion none = Quaternion::identity();
    const Quaternion turned = Quaternion::Euler(0, 0, 45);
    struct Row {
        const char* name;
        ShapePrimitive shape;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        bool touches;
    };
    const Row rows[] = {
        {"sphere in the slot", Sphere(0.2f), Vector3(0, 0, 0), none, Vector3::one(), false},
        {"sphere reaching x 0.6", Sphere(0.2f), Vector3(0.4f, 0, 0), none, Vector3::one(), true},
        // Contacts count from 0.01 m apart: a pose that passes here must send no contact either.
        {"sphere 0.005 short of the wall", Sphere(0.2f), Vector3(0.295f, 0, 0), none, Vector3::one(), true},
        {"sphere 0.02 short of the wall", Sphere(0.2f), Vector3(0.28f, 0, 0), none, Vector3::one(), false},
        {"sphere in front of the wall (z from 0.15)", Sphere(0.2f), Vector3(-0.6f, 0, 0.35f), none,
         Vector3::one(), false},
        {"sphere reaching into the wall's depth (z from 0.05)", Sphere(0.2f), Vector3(-0.6f, 0, 0.25f), none,
         Vector3::one(), true},
        // Half side 0.1: square it reaches x 0.47; turned 45° its corner reaches 0.37 + 0.1414.
        {"box square", Box(Vector3(0.1f, 0.1f, 0.1f)), Vector3(0.37f, 0, 0), none, Vector3::one(), false},
        {"box turned", Box(Vector3(0.1f, 0.1f, 0.1f)), Vector3(0.37f, 0, 0), turned, Vector3::one(), true},
        {"sphere scaled by 3 (radius 0.3)", Sphere(0.1f), Vector3(0.3f, 0, 0), none, Vector3(3, 1, 1), true},
        {"the same unscaled (radius 0.1)", Sphere(0.1f), Vector3(0.3f, 0, 0), none, Vector3::one(), false},
        {"offset centre reaching x 0.5 + 0.1", Sphere(0.1f, Vector3(0.5f, 0, 0)), Vector3(0, 0, 0), none,
         Vector3::one(), true},
        {"offset centre scaled by 0.5 (x 0.25, radius 0.05)", Sphere(0.1f, Vector3(0.5f, 0, 0)),
         Vector3(0, 0, 0), none, Vector3(0.5f, 0.5f, 0.5f), false},
        {"capsule across the slot, 0.6 long", Capsule(0.1f, 0.6f, 0), Vector3(0, 0, 0), none, Vector3::one(),
         false},
        {"capsule across the slot, 1.2 long", Capsule(0.1f, 1.2f, 0), Vector3(0, 0, 0), none, Vector3::one(),
         true},
        {"capsule along the slot, 1.2 long", Capsule(0.1f, 1.2f, 1), Vector3(0, 0, 0), none, Vector3::one(),
         false},
        {"capsule along z, 1.2 long, beside the slot's edge", Capsule(0.1f, 1.2f, 2), Vector3(0.45f, 0, 0),
         none, Vector3::one(), true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Physics::CheckShapeAgainst(row.shape, row.position, row.rotation, row.scale, wall),
                  row.touches)
            << row.name;
}

TEST_F(ShapeCheckTest, OnlyTheTargetsOwnSolidCollidersCount) {
    // A box in the slot on another object, one on a child of the wall, and a trigger on the wall:
    // none of them is the wall's solid shape.
    SceneObject& other = scene().CreateObject("Other");
    other.AddComponent<BoxCollider>().size(Vector3(0.3f, 0.3f, 0.3f));
    SceneObject& child = scene().CreateObject("Child", &wall);
    child.transform().position(Vector3(0, 1, 0));
    child.AddComponent<BoxCollider>().size(Vector3(0.3f, 0.3f, 0.3f));
    SphereCollider& trigger = wall.AddComponent<SphereCollider>();
    trigger.isTrigger(true);
    trigger.center(Vector3(0, -1, 0));
    trigger.radius(0.3f);

    EXPECT_TRUE(Physics::CheckShapeAgainst(Sphere(0.1f), Vector3::zero(), Quaternion::identity(),
                                           Vector3::one(), other));
    for (Vector3 at : {Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, -1, 0)})
        EXPECT_FALSE(
            Physics::CheckShapeAgainst(Sphere(0.1f), at, Quaternion::identity(), Vector3::one(), wall))
            << "at y " << at.y;
    EXPECT_TRUE(Physics::CheckShapeAgainst(Sphere(0.1f), Vector3(0, 1, 0), Quaternion::identity(),
                                           Vector3::one(), child));
}

// The wall is checked where its transform is now, also when it moved after the last step.
TEST_F(ShapeCheckTest, AMovedWallIsCheckedWhereItIsNow) {
    Frame();
    const ShapePrimitive piece = Sphere(0.2f);
    EXPECT_FALSE(
        Physics::CheckShapeAgainst(piece, Vector3(0, 0, 0), Quaternion::identity(), Vector3::one(), wall));
    wall.transform().position(Vector3(0.4f, 0, 0));
    EXPECT_TRUE(
        Physics::CheckShapeAgainst(piece, Vector3(0, 0, 0), Quaternion::identity(), Vector3::one(), wall));
}

}  // namespace
