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

}  // namespace
