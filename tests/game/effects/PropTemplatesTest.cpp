// The prop templates that shooters copy: each loads as a dynamic body with a collider and
// something to draw, and a dropped copy lands on a floor instead of falling through.

#include <gtest/gtest.h>

#include "platform/assets/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

class PropTemplatesTest : public sgtest::EngineTest {};

TEST_F(PropTemplatesTest, EveryPropIsADynamicBodyThatLandsOnTheFloor) {
    SceneObject& floor = scene().CreateObject("Floor");
    floor.transform().position({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size({20, 1, 20});
    for (const char* path : {"Props/Box", "Props/BoxYellow", "Props/Ball", "Props/BallLime", "Props/Cone"}) {
        const Ref<Rigidbody> prop = Resources::Load<Rigidbody>(path);
        ASSERT_TRUE(prop) << path << "\n" << log.Dump();
        EXPECT_FALSE(prop->isKinematic()) << path;
        EXPECT_TRUE(prop->useGravity()) << path;
        EXPECT_GT(prop->mass(), 0.05f) << path;
        EXPECT_FALSE(prop->GetComponentsInChildren<Collider>().empty()) << path;
        EXPECT_FALSE(prop->GetComponentsInChildren<MeshRenderer>().empty()) << path;

        const Ref<Rigidbody> copy = Instantiate(*prop.get());
        ASSERT_TRUE(copy) << path;
        copy->transform().position({0, 2, 0});
        Frames(180);
        // Dropped from 2 m onto the floor's top at y = 0: down, not through (the balls may still
        // be bouncing a little after 3 s).
        const float y = copy->transform().position().y;
        EXPECT_GT(y, -0.01f) << path << " fell through";
        EXPECT_LT(y, 1.0f) << path << " did not come down";
        DestroyImmediate(copy->sceneObject());
    }
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

}  // namespace
