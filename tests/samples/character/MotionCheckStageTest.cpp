// The motion-check scene: the stage hands the character's animator to the scene's checker and
// requests one run half a second in.

#include "samples/character/MotionCheckStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

class MotionCheckStageTest : public sgtest::EngineTest {
protected:
    MotionCheckStageTest() { Resources::SetRoot(SG_DEFAULT_RESOURCES); }
    ~MotionCheckStageTest() override { Resources::UnloadAll(); }

    struct Seen {
        std::string message;
        float time;
    };
    // Info lines with the game time of the frame they were logged in.
    std::vector<Seen> RunNoting(int frames) {
        std::vector<Seen> seen;
        std::size_t read = 0;
        for (int i = 0; i < frames; ++i) {
            Frame();
            for (; read < log.lines().size(); ++read)
                if (log.lines()[read].level == LogLevel::Info)
                    seen.push_back({log.lines()[read].message, Time::time()});
        }
        return seen;
    }
};

TEST_F(MotionCheckStageTest, RunsTheCheckerOverTheCharacterOnceAndPutsItBack) {
    ASSERT_TRUE(LoadScene("Scenes/MotionCheck", scene())) << log.Dump();
    MotionCheckStage& stage = *scene().Find("Stage")->GetComponent<MotionCheckStage>();
    Frame();
    Ref<SceneObject> player = stage.character();
    ASSERT_TRUE(player) << log.Dump();
    Animator& animator = *player->GetComponent<Animator>();
    const Vector3 home = player->transform().localPosition();

    std::vector<Seen> seen = RunNoting(60 * 10);
    std::vector<std::string> messages;
    for (const Seen& s : seen)
        messages.push_back(s.message);
    // The scene's list holds an empty entry between the root-motion command and Dancing3.
    const std::vector<std::string> expected = {"モーション再生",
                                               "Play: Dancing",
                                               "Play: [ApplyRootMotion:true]",
                                               "Play: Sample_Jump",
                                               "Play: [ApplyRootMotion:false]",
                                               "Play: Dancing3",
                                               "Play: [ResetY]",
                                               "Play: Dancing4",
                                               "モーション終了"};
    ASSERT_EQ(messages, expected) << log.Dump();
    EXPECT_NEAR(seen[0].time, 0.5f, 2.0f / 60) << "requested half a second in";
    // Looping dances are shown 2 s each; the 1 s jump until it has played through (plus the
    // quarter-second cross-fade into it at most).
    EXPECT_NEAR(seen[2].time - seen[1].time, 2.0f, 2.0f / 60) << "Dancing";
    EXPECT_GE(seen[4].time - seen[3].time, 1.0f) << "Sample_Jump";
    EXPECT_LE(seen[4].time - seen[3].time, 1.25f + 2.0f / 60) << "Sample_Jump";
    EXPECT_NEAR(seen[8].time - seen[7].time, 2.0f, 2.0f / 60) << "Dancing4";

    EXPECT_FALSE(animator.applyRootMotion());
    EXPECT_EQ(player->transform().localPosition(), home);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Sample_Jump")) << "back in its first state";
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

}  // namespace
