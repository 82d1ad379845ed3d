// What is done through an empty reference is logged, never crashes and is never seen elsewhere.

#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

class EmptyRefTest : public sgtest::EngineTest {};
class Probe : public Behaviour {
public:
    int value = 0;
};

TEST_F(EmptyRefTest, WritesThroughOneEmptyRefAreNotVisibleThroughAnother) {
    Ref<SceneObject> a;
    Ref<SceneObject> b;
    a->name("written through a");
    EXPECT_NE(b->name(), "written through a");
    EXPECT_NE(a->name(), "written through a") << "each use gets its own stand-in";

    a->AddComponent<Probe>().value = 7;
    a->AddComponent<Probe>();
    EXPECT_TRUE(b->GetComponents<Probe>().empty());
    EXPECT_TRUE(a->GetComponents<Probe>().empty()) << "components do not pile up";

    a->transform().position(Vector3(1, 2, 3));
    EXPECT_EQ(b->transform().position(), Vector3::zero());
    // The lines above go through a or b nine times, and each use must log an error.
    EXPECT_GE(log.CountErrors(), 9);
    EXPECT_TRUE(log.HasError("use of an empty reference"));
}

TEST_F(EmptyRefTest, ARefToADestroyedObjectBehavesAsEmptyAndStaysSafeAcrossFrames) {
    SceneObject& o = scene().CreateObject("Doomed");
    Ref<SceneObject> ref(&o);
    Ref<Probe> probe(&o.AddComponent<Probe>());
    // Destroying the object takes its component with it, so both references must become empty.
    DestroyImmediate(o);
    ASSERT_FALSE(ref);
    ASSERT_FALSE(probe);
    probe->value = 3;
    Transform& standIn = ref->transform();
    standIn.localPosition(Vector3(4, 5, 6));  // valid until the end of the frame
    EXPECT_EQ(standIn.localPosition(), Vector3(4, 5, 6));
    Frames(3);
    EXPECT_EQ(probe->value, 0);
    EXPECT_TRUE(scene().roots().empty()) << "stand-ins never join the scene";
}

}  // namespace
