// World poses are cached per transform and recomputed only where something changed.

#include <gtest/gtest.h>

#include <vector>

#include "platform/assets/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

class TransformCacheTest : public sgtest::EngineTest {
protected:
    // A chain of `n` bones, each one unit along its parent's forward (+z).
    std::vector<Transform*> MakeChain(int n) {
        std::vector<Transform*> bones;
        SceneObject* parent = nullptr;
        for (int i = 0; i < n; ++i) {
            SceneObject& o = scene().CreateObject("Bone", parent);
            o.transform().localPosition(i == 0 ? Vector3() : Vector3(0, 0, 1));
            bones.push_back(&o.transform());
            parent = &o;
        }
        return bones;
    }
};

void ExpectNear(Vector3 a, Vector3 b, int bone) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << "bone " << bone;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << "bone " << bone;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << "bone " << bone;
}

TEST_F(TransformCacheTest, MovingTheRootUpdatesEveryBoneOnceHoweverOftenItIsRead) {
    auto bones = MakeChain(15);
    for (auto* b : bones)
        (void)b->position();
    bones[0]->position(Vector3(5, 0, 0));
    bones[0]->rotation(Quaternion::Euler(0, 90, 0));  // forward turns to +x

    const auto before = Transform::worldUpdates();
    for (int reader = 0; reader < 3; ++reader)  // physics, rendering, UI in one frame
        for (int i = 0; i < 15; ++i)
            ExpectNear(bones[static_cast<std::size_t>(i)]->position(), Vector3(5.0f + i, 0, 0), i);
    EXPECT_EQ(Transform::worldUpdates() - before, 15u);
}

TEST_F(TransformCacheTest, AChangeDeepInTheChainRecomputesOnlyItsSubtree) {
    auto bones = MakeChain(15);
    for (auto* b : bones)
        (void)b->position();
    bones[7]->localRotation(Quaternion::Euler(0, 90, 0));
    const auto before = Transform::worldUpdates();
    for (int i = 0; i < 15; ++i) {
        // Bones 0..7 stay on +z; from bone 8 on the chain runs along +x from bone 7 at z = 7.
        const Vector3 expected = i <= 7 ? Vector3(0, 0, static_cast<float>(i)) : Vector3(i - 7.0f, 0, 7);
        ExpectNear(bones[static_cast<std::size_t>(i)]->position(), expected, i);
    }
    EXPECT_EQ(Transform::worldUpdates() - before, 8u);
}

TEST_F(TransformCacheTest, ReparentingMovesTheCachedPoseOfTheWholeSubtree) {
    SceneObject& a = scene().CreateObject("A");
    SceneObject& b = scene().CreateObject("B");
    SceneObject& child = scene().CreateObject("Child", &a);
    SceneObject& grandchild = scene().CreateObject("Grandchild", &child);
    a.transform().position(Vector3(10, 0, 0));
    b.transform().position(Vector3(0, 20, 0));
    child.transform().localPosition(Vector3(1, 0, 0));
    grandchild.transform().localPosition(Vector3(0, 0, 1));
    ExpectNear(grandchild.transform().position(), Vector3(11, 0, 1), 0);

    child.transform().SetParent(&b.transform(), false);  // local values kept
    ExpectNear(grandchild.transform().position(), Vector3(1, 20, 1), 1);
    b.transform().localScale(Vector3(2, 2, 2));
    ExpectNear(grandchild.transform().position(), Vector3(2, 20, 2), 2);
    ExpectNear(grandchild.transform().lossyScale(), Vector3(2, 2, 2), 3);
}

TEST_F(TransformCacheTest, AnObjectKeepsTheKindOfTransformItWasMadeWith) {
    SceneObject& ui = scene().CreateObjectWith<RectTransform>("Panel");
    SceneObject& plain = scene().CreateObject("Box");
    EXPECT_NE(dynamic_cast<RectTransform*>(&ui.transform()), nullptr);
    EXPECT_EQ(dynamic_cast<RectTransform*>(&plain.transform()), nullptr);
    EXPECT_EQ(ui.GetComponent<RectTransform>().get(), &ui.transform());
    EXPECT_EQ(ui.GetComponent<Transform>().get(), &ui.transform());
    ui.transform().localPosition(Vector3(1, 2, 0));
    ExpectNear(ui.transform().position(), Vector3(1, 2, 0), 0);

    scene().CreateObject("Label", &ui);
    Ref<SceneObject> copy = Instantiate(ui);
    ASSERT_TRUE(copy);
    EXPECT_NE(dynamic_cast<RectTransform*>(&copy->transform()), nullptr) << "a clone keeps the kind";
    ASSERT_EQ(copy->transform().childCount(), 1);
    EXPECT_EQ(dynamic_cast<RectTransform*>(copy->transform().GetChild(0)), nullptr);
}

// A transform kind that counts the times it is told its world pose may have changed.
class CountingTransform : public Transform {
public:
    int notified = 0;

protected:
    void OnWorldChanged() override { ++notified; }
};

// A wall with boxes along +x (box i at x = i) and a marker one unit above box 0; the boxes are
// read rarely or never while the wall moves every frame.
struct Wall {
    SceneObject* root;
    std::vector<Transform*> boxes;
    Transform* marker;
};

Wall MakeWall(Scene& scene, int boxes) {
    Wall w{&scene.CreateObject("Wall"), {}, nullptr};
    for (int i = 0; i < boxes; ++i) {
        SceneObject& box = scene.CreateObject("Box", w.root);
        box.transform().localPosition(Vector3(static_cast<float>(i), 0, 0));
        w.boxes.push_back(&box.transform());
    }
    SceneObject& marker = scene.CreateObject("Marker", &w.boxes[0]->sceneObject());
    marker.transform().localPosition(Vector3(0, 1, 0));
    w.marker = &marker.transform();
    return w;
}

TEST_F(TransformCacheTest, ChildrenFollowAParentThatMovedManyTimesWhileNobodyReadThem) {
    Wall w = MakeWall(scene(), 3);
    ExpectNear(w.boxes[1]->position(), Vector3(1, 0, 0), 0);
    // Moves with reads of the wall alone (what a static collider's sync does every step).
    for (int step = 1; step <= 5; ++step) {
        w.root->transform().position(Vector3(0, 0, -0.5f * static_cast<float>(step)));
        ExpectNear(w.root->transform().position(), Vector3(0, 0, -0.5f * static_cast<float>(step)), step);
    }
    ExpectNear(w.boxes[1]->position(), Vector3(1, 0, -2.5f), 10);
    ExpectNear(w.boxes[2]->position(), Vector3(2, 0, -2.5f), 11);
    ExpectNear(w.marker->position(), Vector3(0, 1, -2.5f), 12);

    // A child read, then only its sibling's subtree: both keep following.
    w.root->transform().localRotation(Quaternion::Euler(0, 90, 0));  // +x turns to -z
    ExpectNear(w.boxes[2]->position(), Vector3(0, 0, -4.5f), 13);
    w.root->transform().position(Vector3(10, 0, 0));
    ExpectNear(w.marker->position(), Vector3(10, 1, 0), 14);
    ExpectNear(w.boxes[2]->position(), Vector3(10, 0, -2), 15);
    ExpectNear(w.boxes[1]->position(), Vector3(10, 0, -1), 16);
}

TEST_F(TransformCacheTest, AGrandchildFollowsWhenOnlyTheChildBetweenWasReadSinceItMoved) {
    Wall w = MakeWall(scene(), 2);
    ExpectNear(w.marker->position(), Vector3(0, 1, 0), 0);
    w.boxes[0]->localPosition(Vector3(0, 0, 3));
    ExpectNear(w.boxes[0]->position(), Vector3(0, 0, 3), 1);  // the marker stays unread
    w.root->transform().position(Vector3(7, 0, 0));
    ExpectNear(w.marker->position(), Vector3(7, 1, 3), 2);
}

TEST_F(TransformCacheTest, AChildMovedUnderAParentWhoseChildrenWereNeverReadFollowsIt) {
    Wall w = MakeWall(scene(), 2);
    SceneObject& other = scene().CreateObject("Other");
    other.transform().position(Vector3(0, 0, 100));
    (void)other.transform().position();
    ExpectNear(w.boxes[1]->position(), Vector3(1, 0, 0), 0);

    w.boxes[1]->SetParent(&other.transform(), false);  // local (1, 0, 0) kept
    other.transform().position(Vector3(0, 50, 100));
    ExpectNear(w.boxes[1]->position(), Vector3(1, 50, 100), 1);
    other.transform().position(Vector3(0, 60, 100));
    ExpectNear(w.boxes[1]->position(), Vector3(1, 60, 100), 2);

    // Back under the wall, which moved in the meantime, keeping its world pose this time.
    w.root->transform().position(Vector3(-4, 0, 0));
    w.boxes[1]->SetParent(&w.root->transform(), true);
    ExpectNear(w.boxes[1]->localPosition(), Vector3(5, 60, 100), 3);
    w.root->transform().position(Vector3(-4, 0, 1));
    ExpectNear(w.boxes[1]->position(), Vector3(1, 60, 101), 4);
}

TEST_F(TransformCacheTest, AReadTransformIsToldOnceOfAParentsMovesUntilItIsReadAgain) {
    SceneObject& wall = scene().CreateObject("Wall");
    SceneObject& boxObject = scene().CreateObjectWith<CountingTransform>("Box", &wall);
    auto& box = static_cast<CountingTransform&>(boxObject.transform());
    SceneObject& lidObject = scene().CreateObjectWith<CountingTransform>("Lid", &boxObject);
    auto& lid = static_cast<CountingTransform&>(lidObject.transform());
    (void)lid.position();
    box.notified = lid.notified = 0;

    // Each row: moves of the wall (each followed by a read of the wall), then what is read, and
    // the counts after the row.
    struct Row {
        int moves;
        bool readBox;
        bool readLid;
        int boxNotified;
        int lidNotified;
    };
    const Row rows[] = {
        {3, false, false, 1, 1},  // both were clean: told once, then already dirty
        {2, true, false, 1, 1},   // dirty all along: no news until read
        {1, false, false, 2, 1},  // the box was read, the lid not
        {2, true, true, 2, 1},   {1, false, false, 3, 2},
    };
    float z = 0;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        for (int m = 0; m < row.moves; ++m) {
            z += 1;
            wall.transform().position(Vector3(0, 0, z));
            (void)wall.transform().position();
        }
        if (row.readBox)
            ExpectNear(box.position(), Vector3(0, 0, z), static_cast<int>(i));
        if (row.readLid)
            ExpectNear(lid.position(), Vector3(0, 0, z), static_cast<int>(i));
        EXPECT_EQ(box.notified, row.boxNotified) << "row " << i;
        EXPECT_EQ(lid.notified, row.lidNotified) << "row " << i;
    }
}

}  // namespace
