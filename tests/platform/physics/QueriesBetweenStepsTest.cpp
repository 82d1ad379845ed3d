// Queries see every move made since the last step or query, whichever transform of the chain made
// it, and a query in between does not hide a move from the step that follows.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

class QueriesBetweenStepsTest : public sgtest::EngineTest {
protected:
    // How many colliders a small box probe at `at` overlaps.
    static int Hits(Vector3 at) {
        return static_cast<int>(Physics::OverlapBox(at, Vector3(0.05f, 0.05f, 0.05f)).size());
    }
};

// Grandparent G at x = 0, parent P under it at local x = 0, the unit box B under P at local x = 0
// (B on a kinematic body at G in the `onBody` variant). A first query finds B at the origin; one
// change somewhere up B's chain moves it, and the next query must find it at its new centre and
// no longer at the origin.
TEST_F(QueriesBetweenStepsTest, AMoveAnywhereUpTheChainIsSeenByTheNextQuery) {
    struct Case {
        const char* what;
        std::function<void(Transform& g, Transform& p, Transform& b, Transform& other)> change;
        Vector3 newCentre;
    };
    const std::vector<Case> cases = {
        {"the box's own position",
         [](Transform&, Transform&, Transform& b, Transform&) {
             b.localPosition({3, 0, 0});
         },
         {3, 0, 0}},
        {"the parent's position",
         [](Transform&, Transform& p, Transform&, Transform&) {
             p.localPosition({0, 4, 0});
         },
         {0, 4, 0}},
        // B sits 2 m along P's x; G turned 90° about y takes P's x axis to world -z.
        {"the grandparent's rotation",
         [](Transform& g, Transform&, Transform& b, Transform&) {
             b.localPosition({2, 0, 0});
             Hits({2, 0, 0});  // a query between the two changes
             g.localRotation(Quaternion::Euler(0, 90, 0));
         },
         {0, 0, -2}},
        // The parent scaled 3x puts B's local x = 1 at world x = 3.
        {"the parent's scale",
         [](Transform&, Transform& p, Transform& b, Transform&) {
             b.localPosition({1, 0, 0});
             Hits({1, 0, 0});
             p.localScale({3, 3, 3});
         },
         {3, 0, 0}},
        // `other` stands at x = -6; B re-parented under it keeping its local place lands there.
        {"a re-parent",
         [](Transform&, Transform&, Transform& b, Transform& other) { b.SetParent(&other, false); },
         {-6, 0, 0}},
    };
    for (bool onBody : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (onBody ? ", on a kinematic body" : ", static"));
            scene().Clear();
            SceneObject& g = scene().CreateObject("G");
            if (onBody)
                g.AddComponent<Rigidbody>().isKinematic(true);
            SceneObject& p = scene().CreateObject("P", &g);
            SceneObject& b = scene().CreateObject("B", &p);
            b.AddComponent<BoxCollider>();
            SceneObject& other = scene().CreateObject("Other", &g);
            other.transform().localPosition({-6, 0, 0});
            engine.Step(0.02f);
            ASSERT_EQ(Hits({0, 0, 0}), 1);
            c.change(g.transform(), p.transform(), b.transform(), other.transform());
            EXPECT_EQ(Hits(c.newCentre), 1);
            EXPECT_EQ(Hits({0, 0, 0}), 0);
        }
}

// Nothing moves between the queries: only the object's layer changes, and the layer masks of the
// next queries must see it (a static collider, and one on a kinematic body).
TEST_F(QueriesBetweenStepsTest, ALayerChangedBetweenTwoQueriesIsSeenByTheNext) {
    auto hitsOn = [](int layer) {
        return static_cast<int>(
            Physics::OverlapBox({0, 0, 0}, Vector3(0.05f, 0.05f, 0.05f), Quaternion::identity(), 1 << layer)
                .size());
    };
    for (bool onBody : {false, true}) {
        SCOPED_TRACE(onBody ? "on a kinematic body" : "static");
        scene().Clear();
        SceneObject& box = scene().CreateObject("Box");
        box.AddComponent<BoxCollider>();
        if (onBody)
            box.AddComponent<Rigidbody>().isKinematic(true);
        engine.Step(0.02f);
        ASSERT_EQ(hitsOn(0), 1);
        ASSERT_EQ(hitsOn(5), 0);
        box.layer(5);
        EXPECT_EQ(hitsOn(5), 1);
        EXPECT_EQ(hitsOn(0), 0);
    }
}

TEST_F(QueriesBetweenStepsTest, ABodyMovedByAStepIsFoundWhereItWentByTheNextQuery) {
    SceneObject& ball = scene().CreateObject("Ball");
    ball.AddComponent<BoxCollider>().size(Vector3(0.5f, 0.5f, 0.5f));
    auto& rb = ball.AddComponent<Rigidbody>();
    rb.useGravity(false);
    rb.velocity(Vector3(50, 0, 0));  // 1 m a step: twice its own width
    ASSERT_EQ(Hits({0, 0, 0}), 1);
    engine.Step(0.02f);
    EXPECT_EQ(Hits({1, 0, 0}), 1);
    EXPECT_EQ(Hits({0, 0, 0}), 0);
    // Moved through the Rigidbody between two queries.
    rb.position(Vector3(-5, 0, 0));
    EXPECT_EQ(Hits({-5, 0, 0}), 1);
    EXPECT_EQ(Hits({1, 0, 0}), 0);
}

// A body asleep keeps the bounds it had when it went to sleep, so one sent to sleep between two
// steps must be found where the last step left it: 1 m along x from where that step began.
TEST_F(QueriesBetweenStepsTest, ABodySentToSleepInFlightIsFoundWhereItStopped) {
    SceneObject& ball = scene().CreateObject("Ball");
    ball.AddComponent<BoxCollider>().size(Vector3(0.5f, 0.5f, 0.5f));
    auto& rb = ball.AddComponent<Rigidbody>();
    rb.useGravity(false);
    rb.velocity(Vector3(50, 0, 0));
    engine.Step(0.02f);
    engine.Step(0.02f);
    rb.Sleep();
    ASSERT_TRUE(rb.IsSleeping());
    EXPECT_EQ(Hits({2, 0, 0}), 1) << "at once";
    EXPECT_EQ(Hits({1, 0, 0}), 0) << "at once";
    engine.Step(0.02f);
    EXPECT_EQ(Hits({2, 0, 0}), 1) << "a step later";
    EXPECT_EQ(Hits({1, 0, 0}), 0) << "a step later";
}

// As the wall of RigidbodyTest's sleeping-box case, with a query between each move and its step:
// the move was synced by the query, and the step must still treat the wall as moving.
TEST_F(QueriesBetweenStepsTest, AStaticColliderMovedThenQueriedStillPushesASleepingBody) {
    SceneObject& floor = scene().CreateObject("Floor");
    floor.AddComponent<BoxCollider>().size(Vector3(20, 1, 20));
    floor.transform().position(Vector3(0, -0.5f, 0));
    SceneObject& box = scene().CreateObject("Box");
    box.transform().position(Vector3(0, 0.5f, 0));
    box.AddComponent<BoxCollider>();
    auto& rb = box.AddComponent<Rigidbody>();
    SceneObject& wall = scene().CreateObject("Wall");
    wall.AddComponent<BoxCollider>().size(Vector3(1, 2, 4));
    wall.transform().position(Vector3(0, 1, 3));
    for (int i = 0; i < 200; ++i)
        engine.Step(0.02f);
    ASSERT_TRUE(rb.IsSleeping());
    for (int i = 0; i < 40; ++i) {
        wall.transform().position(wall.transform().position() + Vector3(0, 0, -0.08f));
        Hits({0, 5, 0});
        engine.Step(0.02f);
    }
    EXPECT_LT(box.transform().position().z, -0.3f) << "the box was shoved, not left asleep inside the wall";
}

// A root's world pose is its local one: the step and the queries pose root colliders and bodies
// without computing any world matrix (nothing else reads those of a wall moved every step in a
// headless run), and still find them where they are. A child of a moving root needs its chain.
TEST_F(QueriesBetweenStepsTest, RootsMovedEveryStepArePosedWithoutComputingWorldMatrices) {
    struct Case {
        const char* what;
        const char* body;  // "", "kinematic" or "dynamic"
        bool onChild;      // the collider sits on a child at local (0, 0, 0) of the moved root
        bool expectMatrices;
    };
    const Case cases[] = {
        {"a static collider on a root", "", false, false},
        {"a kinematic body on a root", "kinematic", false, false},
        {"a dynamic body on a root (written back each step)", "dynamic", false, false},
        {"a static collider on a child of a moving root", "", true, true},
    };
    float offset = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        offset += 10;  // each case in a place of its own
        SceneObject& root = scene().CreateObject("Root");
        root.transform().position({offset, 0, 0});
        SceneObject& holder = c.onChild ? scene().CreateObject("Child", &root) : root;
        holder.AddComponent<BoxCollider>().size({2, 1, 1});
        if (std::string(c.body) == "kinematic")
            root.AddComponent<Rigidbody>().isKinematic(true);
        if (std::string(c.body) == "dynamic")
            root.AddComponent<Rigidbody>().useGravity(false);
        Frame(0.02f);  // joins the world

        const auto before = Transform::worldUpdates();
        const bool moved = std::string(c.body) != "dynamic";  // a dynamic body is moved by the step
        for (int step = 1; step <= 5; ++step) {
            if (moved)
                root.transform().localPosition({offset, 0, 0.5f * static_cast<float>(step)});
            Frame(0.02f);
        }
        // Turned 90 degrees about y, the 2 m side runs along z.
        root.transform().localRotation(Quaternion::Euler(0, 90, 0));
        const float z = moved ? 2.5f : 0.0f;
        EXPECT_EQ(Hits({offset, 0, z + 0.8f}), 1);
        EXPECT_EQ(Hits({offset + 0.8f, 0, z}), 0);
        Frame(0.02f);
        EXPECT_EQ(Hits({offset, 0, z - 0.8f}), 1);
        if (c.expectMatrices) {
            EXPECT_GT(Transform::worldUpdates(), before);
        } else {
            EXPECT_EQ(Transform::worldUpdates(), before) << "world matrices computed";
        }
    }
}

}  // namespace
