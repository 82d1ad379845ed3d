// The ragdoll scene: the stage plays the character's jump and lets it collapse a second in.

#include "samples/character/RagdollStage.h"

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

class RagdollStageTest : public sgtest::EngineTest {
protected:
    RagdollStageTest() { Resources::SetRoot(SG_DEFAULT_RESOURCES); }
    ~RagdollStageTest() override { Resources::UnloadAll(); }
};

TEST_F(RagdollStageTest, TheCharacterJumpsThenLiesCollapsedOnTheFloor) {
    ASSERT_TRUE(LoadScene("Scenes/Ragdoll", scene())) << log.Dump();
    SceneObject* stageObject = scene().Find("Stage");
    ASSERT_NE(stageObject, nullptr);
    RagdollStage& stage = *stageObject->GetComponent<RagdollStage>();
    Frames(50, 0.02f);  // 1 s: the jump has played, it still stands
    Ref<SceneObject> player = stage.character();
    ASSERT_TRUE(player);
    Transform& head = *player->transform().Find("Hips/Spine/Head");
    Transform& hips = *player->transform().Find("Hips");
    EXPECT_GT(head.position().y, 1.0f) << "standing";
    Frames(150, 0.02f);  // 4 s
    EXPECT_TRUE(stage.hasFallen());
    EXPECT_TRUE(player->GetComponent<Ragdoll>()->isRagdoll());
    EXPECT_FALSE(player->GetComponent<Animator>()->enabled());
    EXPECT_LT(head.position().y, 0.6f) << "the head came down";
    for (const auto& body : player->GetComponentsInChildren<Rigidbody>()) {
        // The pelvis's body is on the root, whose origin lies a hip height from the pelvis bone.
        const Transform& at =
            body.get() == player->GetComponent<Rigidbody>().get() ? hips : body->transform();
        EXPECT_GT(at.position().y, 0.0f) << body->sceneObject().name() << " above the floor";
        EXPECT_LT(body->velocity().magnitude(), 0.2f) << body->sceneObject().name() << " at rest";
    }
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

}  // namespace
