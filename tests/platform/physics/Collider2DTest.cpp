// Point queries of the flat hit shapes, in world coordinates through their object's transform:
// moved, turned a quarter about z, scaled, with an offset, and switched off.

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace platform;

class Collider2DTest : public sgtest::EngineTest {};

struct Probe {
    Vector2 point;
    bool inside;
};

TEST_F(Collider2DTest, ABoxTurnedAQuarterAboutZStandsUpright) {
    SceneObject& o = scene().CreateObject("Bar");
    o.transform().position({100, 200, 5});
    o.transform().rotation(Quaternion::Euler(0, 0, 90));
    BoxCollider2D& box = o.AddComponent<BoxCollider2D>();
    box.size({100, 20});  // 100 along its own x, which now points up the world's y
    const Probe probes[] = {
        {{100, 200}, true},  {{100, 248}, true},  {{100, 152}, true},  {{109, 240}, true},
        {{140, 200}, false}, {{100, 252}, false}, {{112, 200}, false},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(box.OverlapPoint(p.point), p.inside) << p.point;
}

TEST_F(Collider2DTest, ACircleScalesWithItsObjectAndSitsAtItsOffset) {
    SceneObject& o = scene().CreateObject("Disc");
    o.transform().localScale({2, 2, 1});
    CircleCollider2D& circle = o.AddComponent<CircleCollider2D>();
    circle.radius(5);
    circle.offset({10, 0});  // centre at world (20, 0), radius 10 after the scale
    const Probe probes[] = {
        {{20, 0}, true},  {{29, 0}, true}, {{20, -9.5f}, true}, {{11, 0}, true},
        {{31, 0}, false}, {{9, 0}, false}, {{0, 0}, false},     {{28, 8}, false},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(circle.OverlapPoint(p.point), p.inside) << p.point;
}

TEST_F(Collider2DTest, ASwitchedOffColliderOrAnInactiveObjectContainsNothing) {
    SceneObject& o = scene().CreateObject("Disc");
    CircleCollider2D& circle = o.AddComponent<CircleCollider2D>();
    EXPECT_TRUE(circle.OverlapPoint({0, 0}));
    circle.enabled(false);
    EXPECT_FALSE(circle.OverlapPoint({0, 0}));
    circle.enabled(true);
    o.SetActive(false);
    EXPECT_FALSE(circle.OverlapPoint({0, 0}));
}

}  // namespace
