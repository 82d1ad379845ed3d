// The game scene entry: what it sets when it starts and when the level loop is built.

#include "game/flow/GameScene.h"

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "tests/game/flow/GameFlowFixture.h"

namespace {

using namespace platform;

// Runs the game scene from the shared fixture for single frames and compares the state before and
// after, then adds the component alone to see it stay uninitialized.
class GameSceneTest : public sgtest::GameFlowFixture {};

TEST_F(GameSceneTest, StartSetsSixtyFramesAndThreeQuartersOfTheScreenAndBuildsTheLoop) {
    struct Row {
        int width, height;
        int renderWidth, renderHeight;  // x 0.75, truncated
    };
    // The second row has fractions to drop: 810 x 0.75 = 607.5 must become 607, so rounding to
    // nearest would fail here.
    for (Row row : {Row{1080, 2340, 810, 1755}, Row{810, 1755, 607, 1316}}) {
        Screen::Reset(row.width, row.height);
        // Moved off 60 before each row, so the rate left by the first row cannot satisfy the check
        // in the second.
        Application::targetFrameRate(-1);
        Build({"Open4"});
        ASSERT_TRUE(player) << log.Dump();
        EXPECT_EQ(gameScene->presenter(), nullptr);
        EXPECT_EQ(gameScene->cycle(), nullptr);
        Step();
        EXPECT_EQ(Application::targetFrameRate(), 60);
        EXPECT_EQ(Screen::width(), row.renderWidth) << row.width;
        EXPECT_EQ(Screen::height(), row.renderHeight) << row.height;
        EXPECT_TRUE(Screen::fullScreen());
        ASSERT_NE(gameScene->presenter(), nullptr);
        EXPECT_NE(gameScene->cycle(), nullptr);
        EXPECT_TRUE(gameScene->presenter()->setupLevel()) << "the first level is set up in the first frame";
        // Each row builds its own objects, so the old ones go at once, before the next Build.
        DestroyImmediate(&gameScene->sceneObject());
        DestroyImmediate(&views->sceneObject());
        DestroyImmediate(player.get());
    }
}

TEST_F(GameSceneTest, WithoutAViewControllerNothingStartsAndTheReasonIsLogged) {
    SceneObject& entry = scene().CreateObject("GameScene");
    GameScene& bare = entry.AddComponent<GameScene>();
    // A wired scene starts within one frame, so three frames rule out a start that is merely late.
    Step(3);
    EXPECT_EQ(bare.presenter(), nullptr);
    EXPECT_FALSE(bare.initialized());
    EXPECT_TRUE(log.HasError("[GameScene] the game cannot start: _viewController is not set")) << log.Dump();
}

}  // namespace
