// The level preview: one wall of a baked level brought up in front of the character, who holds
// the pose that wall was cut for.

#include "samples/character/LevelStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/GateHoleMask.h"
#include "game/world/GateView.h"
#include "game/world/SilhouetteView.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SetFields.h"

using namespace platform;

namespace {

// Sets the resource root before each test and unloads the assets after it, so both tests load
// their level afresh.
class LevelStageTest : public sgtest::EngineTest {
protected:
    LevelStageTest() { Resources::SetRoot(SG_DEFAULT_RESOURCES); }
    ~LevelStageTest() override { Resources::UnloadAll(); }
};

TEST_F(LevelStageTest, PreviewBringsTheChosenWallUpAndHoldsItsPose) {
    ASSERT_TRUE(LoadScene("Scenes/LevelPreview", scene())) << log.Dump();
    Frames(3);
    SceneObject* stageObject = scene().Find("Stage");
    ASSERT_NE(stageObject, nullptr);
    Ref<LevelStage> stage = stageObject->GetComponent<LevelStage>();
    ASSERT_TRUE(stage);
    // The scene shows the third wall of Level01 (cut for the star, 0.5) at 1.2 m.
    std::vector<Ref<GateView>> walls = stageObject->GetComponentsInChildren<GateView>(true);
    // The search includes inactive objects, without which the two hidden walls would be missing.
    // The count must hold before the walls are indexed.
    ASSERT_EQ(walls.size(), 3u);
    EXPECT_FALSE(walls[0]->sceneObject().activeInHierarchy()) << "walls before it are out of the way";
    EXPECT_FALSE(walls[1]->sceneObject().activeInHierarchy());
    EXPECT_TRUE(walls[2]->sceneObject().activeInHierarchy());
    EXPECT_NEAR(walls[2]->sceneObject().transform().position().z, 1.2f, 1e-4f);
    // The stage's pose is checked against the wall's own mask and then against 0.5, so a stage and
    // a mask that agree on a wrong value still fail.
    EXPECT_NEAR(stage->motionTime(), walls[2]->sceneObject().GetComponent<GateHoleMask>()->motionTime(),
                1e-6f);
    EXPECT_NEAR(stage->motionTime(), 0.5f, 1e-6f);
    // Inactive boards are searched as well, since hidden is the state they are expected to be in.
    for (const Ref<SilhouetteView>& board : stageObject->GetComponentsInChildren<SilhouetteView>(true))
        EXPECT_FALSE(board->sceneObject().activeInHierarchy()) << "the board would hide the wall";
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(LevelStageTest, AWallTheLevelDoesNotHaveIsReported) {
    Ref<SceneObject> o = SceneObject::Create("Stage");
    // Kept inactive while the component is added and its fields are filled in, so the stage starts
    // only once it has its character, level and wall index.
    o->SetActive(false);
    LevelStage& stage = o->AddComponent<LevelStage>();
    // Wall indices count from zero: three walls are 0, 1 and 2, which makes 3 the first index out
    // of range.
    ASSERT_TRUE(sgtest::SetFields(stage, R"({"_character": {"asset": "Characters/Player"},
                                             "_level": {"asset": "LevelViews/Level01"}, "_wallIndex": 3})"));
    o->SetActive(true);
    Frame();
    // Exactly one error is expected, so a failed start that set off further errors in the same
    // frame would fail here.
    EXPECT_EQ(log.CountErrors(), 1) << log.Dump();
    EXPECT_NE(log.Dump().find("[LevelStage] start failed: the level has 3 walls, no wall 3"),
              std::string::npos)
        << log.Dump();
}

}  // namespace
