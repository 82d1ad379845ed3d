// The character scene: the stage scrubs the player through the jump by the clock and sets
// re-coloured copies of the same template dancing.

#include "samples/character/CharacterStage.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SetFields.h"

using namespace platform;

namespace {

// Points the resource root at the default resources before a test body runs and unloads everything
// afterwards, so that no loaded asset carries over into the next test.
class CharacterStageTest : public sgtest::EngineTest {
protected:
    CharacterStageTest() { Resources::SetRoot(SG_DEFAULT_RESOURCES); }
    ~CharacterStageTest() override { Resources::UnloadAll(); }
};

// Asks the stage for the motion time at given clock values directly, so no scene, character or
// frame is needed.
TEST_F(CharacterStageTest, ClockRunsTheJumpForwardHoldsAndRunsItBack) {
    Ref<SceneObject> o = SceneObject::Create("Stage");
    CharacterStage& stage = o->AddComponent<CharacterStage>();
    // Sets round numbers through the field names, so the expected values can be worked out by hand
    // and do not depend on the component's defaults.
    ASSERT_TRUE(sgtest::SetFields(stage, R"({"_periodSeconds": 2, "_holdSeconds": 0.5})"));
    // One cycle is 2 s forward, 0.5 s held at the end, 2 s back, 0.5 s held at the start: 5 s.
    struct Row {
        float seconds;
        float motionTime;
    };
    // At 1.9 s the sweep is at 1.9 / 2 = 0.95, and 2.2 s falls in the hold at the end. At 3.0 s it
    // has run back for 0.5 s, so 1 - 0.5 / 2 = 0.75. At 4.7 s it holds at the start, 5.0 s begins
    // the next cycle, and 6.0 s equals 1 s.
    for (Row row : {Row{0, 0}, Row{1, 0.5f}, Row{1.9f, 0.95f}, Row{2.2f, 1}, Row{3.0f, 0.75f},
                    Row{3.5f, 0.5f}, Row{4.7f, 0}, Row{5.0f, 0}, Row{6.0f, 0.5f}})
        EXPECT_NEAR(stage.MotionTimeAt(row.seconds), row.motionTime, 1e-5f) << "at " << row.seconds << " s";
}

TEST_F(CharacterStageTest, SceneScrubsThePlayerAndRecoloursTheDancers) {
    ASSERT_TRUE(LoadScene("Scenes/Character", scene())) << log.Dump();
    Frames(30);
    SceneObject* stage = scene().Find("Stage");
    ASSERT_NE(stage, nullptr);
    // Has to stop the test on failure, because the loop below fetches children 0 to 3 without
    // checking them.
    ASSERT_EQ(stage->transform().childCount(), 4) << "the player and three dancers";
    Ref<Material> suit = Resources::Load<Material>("Materials/Character/Suit");

    struct Row {
        const char* state;
        const char* suit;
    };
    // Listed in child order: the player comes first, then the dancers, each with its own state and
    // suit.
    const Row rows[] = {{"Sample_Jump", "Materials/Character/Suit"},
                        {"Dancing", "Materials/Character/Dancer1"},
                        {"Dancing3", "Materials/Character/Dancer2"},
                        {"Dancing4", "Materials/Character/Dancer3"}};
    for (int i = 0; i < 4; ++i) {
        SceneObject& character = stage->transform().GetChild(i)->sceneObject();
        Ref<Animator> animator = character.GetComponent<Animator>();
        ASSERT_TRUE(animator) << rows[i].state;
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(rows[i].state)) << rows[i].state;
        Transform* torso = character.transform().Find("Hips/Spine/Torso");
        ASSERT_NE(torso, nullptr);
        Ref<Material> worn = torso->sceneObject().GetComponent<MeshRenderer>()->sharedMaterial();
        // Compares references, not colours: the torso must wear the very material that loading
        // this path returns.
        EXPECT_TRUE(worn == Resources::Load<Material>(rows[i].suit))
            << rows[i].state << " wears " << rows[i].suit;
    }
    // Half a second in, a 3 s sweep shows about a sixth of the jump (one frame of slack).
    float shown = stage->transform()
                      .GetChild(0)
                      ->sceneObject()
                      .GetComponent<Animator>()
                      ->GetCurrentAnimatorStateInfo(0)
                      .normalizedTime();
    // The expected value is 0.167, so anything from 0.147 to 0.187 passes.
    EXPECT_NEAR(shown, 0.5f / 3.0f, 0.02f);
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

}  // namespace
