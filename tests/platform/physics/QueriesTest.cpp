// Box overlap and ray cast against the current transforms.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

// Checks box overlaps and ray casts against small scenes with known geometry, so that each
// expected count or distance follows from box edges. The overlap tests share a row of unit boxes
// along x, and keep the returned pointers to tell which collider was found. Most queries run
// without any engine step, so they must pick up colliders and transforms by themselves.
class QueriesTest : public sgtest::EngineTest {
protected:
    std::vector<Collider*> MakeRow(int n) {
        std::vector<Collider*> out;
        for (int i = 0; i < n; ++i) {
            SceneObject& o = scene().CreateObject("Box" + std::to_string(i));
            // Box i spans x from 2i - 0.5 to 2i + 0.5, which leaves a 1 m gap between neighbours.
            o.transform().position(Vector3(static_cast<float>(i) * 2, 0, 0));
            out.push_back(&o.AddComponent<BoxCollider>());
        }
        return out;
    }
};

TEST_F(QueriesTest, OverlapWritesNoMoreThanTheBufferHolds) {
    std::vector<Collider*> row = MakeRow(7);  // x = 0, 2, ..., 12
    Collider* buffer[5] = {};
    // The second vector holds half extents: 6 ± 7 covers x from -1 to 13, so all seven boxes
    // overlap and only the buffer size limits the result to five.
    int n = Physics::OverlapBoxNonAlloc(Vector3(6, 0, 0), Vector3(7, 1, 1), buffer, 5);
    ASSERT_EQ(n, 5);
    for (int i = 0; i < n; ++i) {
        EXPECT_NE(std::find(row.begin(), row.end(), buffer[i]), row.end());
        for (int j = 0; j < i; ++j)
            EXPECT_NE(buffer[i], buffer[j]) << "each collider once";
    }
    EXPECT_EQ(Physics::OverlapBox(Vector3(6, 0, 0), Vector3(7, 1, 1)).size(), 7u);
    // Only the boxes at x = 2 and 4 reach into x 2.6 .. 3.4 (each spans ±0.5).
    std::vector<Collider*> some = Physics::OverlapBox(Vector3(3, 0, 0), Vector3(0.6f, 0.1f, 0.1f));
    // Both lists are sorted by address because the test does not depend on the order of the
    // results.
    std::sort(some.begin(), some.end());
    std::vector<Collider*> expected{row[1], row[2]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(some, expected);
    EXPECT_TRUE(Physics::OverlapBox(Vector3(0, 5, 0), Vector3(1, 1, 1)).empty());
}

TEST_F(QueriesTest, OverlapTurnsTheBoxAndFiltersLayersAndTriggers) {
    std::vector<Collider*> row = MakeRow(3);
    // A long thin box along z misses the row; turned 90° about y it lies along x and hits all three.
    EXPECT_EQ(Physics::OverlapBox(Vector3(2, 0, 4), Vector3(0.1f, 0.1f, 3)).size(), 0u);
    // The half extent of 3 now runs along x, from -1 to 5, and reaches the boxes at 0, 2 and 4.
    EXPECT_EQ(
        Physics::OverlapBox(Vector3(2, 0, 0), Vector3(0.1f, 0.1f, 3), Quaternion::Euler(0, 90, 0)).size(),
        3u);
    row[0]->sceneObject().layer(5);
    row[1]->isTrigger(true);
    // Masking out layer 5 drops row[0]; the trigger row[1] still counts by default, along with
    // row[2].
    EXPECT_EQ(
        Physics::OverlapBox(Vector3(2, 0, 0), Vector3(3, 1, 1), Quaternion::identity(), ~(1 << 5)).size(),
        2u);
    // With every layer allowed row[0] is back, and ignoring triggers drops row[1] instead, so the
    // count is again two.
    EXPECT_EQ(Physics::OverlapBox(Vector3(2, 0, 0), Vector3(3, 1, 1), Quaternion::identity(),
                                  Physics::kAllLayers, QueryTriggerInteraction::Ignore)
                  .size(),
              2u);
}

TEST_F(QueriesTest, OverlapSeesACollisionMovedSinceTheLastStep) {
    std::vector<Collider*> row = MakeRow(1);
    engine.Step(0.02f);
    row[0]->transform().position(Vector3(0, 10, 0));
    EXPECT_TRUE(Physics::OverlapBox(Vector3(0, 0, 0), Vector3(1, 1, 1)).empty());
    EXPECT_EQ(Physics::OverlapBox(Vector3(0, 10, 0), Vector3(1, 1, 1)).size(), 1u);
}

TEST_F(QueriesTest, RaycastReportsTheNearestHit) {
    SceneObject& floor = scene().CreateObject("Floor");
    auto& floorCollider = floor.AddComponent<BoxCollider>();
    floorCollider.size(Vector3(10, 1, 10));  // top at y = 0.5
    SceneObject& ball = scene().CreateObject("Ball");
    ball.transform().position(Vector3(3, 2, 0));
    auto& ballCollider = ball.AddComponent<SphereCollider>();
    auto& ballBody = ball.AddComponent<Rigidbody>();
    ballBody.isKinematic(true);

    RaycastHit hit;
    // The direction has length 2, yet the distance is in metres: from y = 5 down to 0.5 is 4.5,
    // not 2.25.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -2, 0), hit));
    EXPECT_EQ(hit.collider.get(), &floorCollider);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.triangleIndex, -1);
    EXPECT_EQ(hit.rigidbody.get(), nullptr);

    // This ray would also meet the floor 4.5 m down, but the ball's top at y = 2.5 comes first.
    ASSERT_TRUE(Physics::Raycast(Vector3(3, 5, 0), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider.get(), &ballCollider) << "the ball is above the floor";
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody.get(), &ballBody);

    // The floor is 4.5 m away, beyond the 4 m limit. The miss must also clear the ball left in hit
    // by the previous cast.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), hit, 4.0f)) << "too short";
    EXPECT_EQ(hit.collider.get(), nullptr);
    EXPECT_EQ(hit.distance, 0.0f);
    floor.layer(2);  // "Ignore Raycast" is left out of the default mask
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), hit));
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), hit, 100, Physics::kAllLayers));
}

}  // namespace
