// The bot playing whole levels against the stand-in presenter: what it reports per wall and per
// level (standard output and the event log) agrees with the game's own verdict, a wall with no
// way through is reported as such, and many levels leave nothing behind.

#include "game/autoplay/AutoplayBot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/core/EventLog.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxSetCollider.h"
#include "tests/game/autoplay/AutoplayFixture.h"

namespace {

using namespace platform;

class AutoplayBotTest : public sgtest::AutoplayFixture {
protected:
    AutoplayBotTest() {
        EventLog::Open([this](std::string_view line) {
            nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("kind", "") == "autoplay")
                records.push_back(j);
        });
    }
    ~AutoplayBotTest() override { EventLog::Close(); }

    void AddBot() { scene().CreateObject("Autoplay").AddComponent<AutoplayBot>(); }

    std::vector<nlohmann::json> Records(const std::string& event) const {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& r : records)
            if (r.value("event", "") == event)
                out.push_back(r);
        return out;
    }

    std::vector<nlohmann::json> records;
};

TEST_F(AutoplayBotTest, ReportsEveryWallOfTest01AsTheGameDecidedIt) {
    ASSERT_TRUE(character && wired) << log.Dump();
    AddBot();
    Ref<LevelView> level = InstantiateLevel("Test01");
    ASSERT_TRUE(level);
    testing::internal::CaptureStdout();
    play->Begin(level, Vector3(0, 0, -4), shadow);
    PlayUntilEnded(12.0f);  // 1 s start, then 22 m at 4 m/s
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(play->ended) << out;
    EXPECT_TRUE(play->completed) << "the bot gets through every wall of the test level\n" << out;

    const std::vector<nlohmann::json> windows = Records("window");
    ASSERT_EQ(windows.size(), 3u) << out;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(windows[i]["level"], "Test01") << "the name without (Clone)";
        EXPECT_EQ(windows[i]["wall"], "Wall" + std::to_string(i + 1));
        EXPECT_EQ(windows[i]["index"], i + 1);
        ASSERT_TRUE(windows[i].contains("from") && windows[i].contains("to")) << windows[i].dump();
        EXPECT_LE(windows[i]["from"].get<double>(), windows[i]["to"].get<double>());
    }
    // Outcomes follow the game: every wall passed when it completed; otherwise passes up to the
    // touched wall, which is the one reported as hit, and nothing after it.
    const std::vector<nlohmann::json> outcomes = Records("outcome");
    std::size_t expectedCount = 3;
    if (!play->completed) {
        ASSERT_FALSE(play->touchedWall.empty());
        expectedCount = static_cast<std::size_t>(play->touchedWall.back() - '0');
    }
    ASSERT_EQ(outcomes.size(), expectedCount) << out;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const bool last = i + 1 == outcomes.size();
        const std::string expected = !play->completed && last ? "hit" : "pass";
        EXPECT_EQ(outcomes[i]["result"], expected) << outcomes[i].dump();
        EXPECT_EQ(outcomes[i]["wall"], windows[i]["wall"]);
        const std::string line = "[Autoplay] Test01 wall " + std::to_string(i + 1) + "/3 Wall" +
                                 std::to_string(i + 1) + ": window ";
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    }
    const std::string levelLine =
        play->completed ? "[Autoplay] Test01: 3/3 walls passed, completed"
                        : "[Autoplay] Test01: " + std::to_string(expectedCount - 1) + "/3 walls passed, hit";
    EXPECT_NE(out.find(levelLine), std::string::npos) << out;
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

// A fourth wall without a hole, 3 m behind the third: no pose gets through it.
TEST_F(AutoplayBotTest, AWallWithNoWayThroughIsReportedWithoutAWindowAndHit) {
    ASSERT_TRUE(character && wired) << log.Dump();
    AddBot();
    Ref<LevelView> level = InstantiateLevel("Test01");
    ASSERT_TRUE(level);
    Transform* gateRoot = level->transform().Find("GateRoot");
    ASSERT_NE(gateRoot, nullptr);
    SceneObject& solid = scene().CreateObject("Solid", &gateRoot->sceneObject());
    solid.transform().position(Vector3(0, 0, 25));
    solid.AddComponent<BoxSetCollider>().AddBox(Vector3(0, 1.5f, 0), Vector3(4, 3, 0.2f));
    solid.AddComponent<GateView>();
    testing::internal::CaptureStdout();
    play->Begin(level, Vector3(0, 0, -4), shadow);
    PlayUntilEnded(12.0f);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(play->ended && !play->completed) << out;
    EXPECT_EQ(play->touchedWall, "Solid");

    const std::vector<nlohmann::json> windows = Records("window");
    ASSERT_EQ(windows.size(), 4u) << out;
    EXPECT_EQ(windows[3]["wall"], "Solid");
    EXPECT_FALSE(windows[3].contains("from")) << windows[3].dump();
    const std::vector<nlohmann::json> outcomes = Records("outcome");
    ASSERT_EQ(outcomes.size(), 4u) << out;
    EXPECT_EQ(outcomes[3]["result"], "hit");
    EXPECT_NE(out.find("[Autoplay] Test01 wall 4/4 Solid: no window hit"), std::string::npos) << out;
    EXPECT_NE(out.find("[Autoplay] Test01: 3/4 walls passed, hit"), std::string::npos) << out;
}

// The finger's speed and the walls' are per second, whatever the frame rate: from 200 frames a
// second (four frames a physics step, three of them without one) to 20 (two or three steps a
// frame), and with frame times that change from frame to frame as in a window, the bot gets
// through every wall of the first shipped levels, as the game decides it.
TEST_F(AutoplayBotTest, PassesEveryWallOfTheFirstLevelsAtAnyFrameRate) {
    ASSERT_TRUE(character && wired) << log.Dump();
    AddBot();
    const std::vector<std::vector<float>> frameTimes = {
        {0.005f},       {0.0069444f},   {0.008333f}, {0.011f},
        {1.0f / 60.0f}, {1.0f / 30.0f}, {0.05f},     {0.003f, 0.008f, 0.005f, 0.011f, 0.004f}};
    struct Level {
        const char* name;
        std::size_t walls;
    };
    const Level levels[] = {{"Level01", 3}, {"Level02", 3}, {"Level03", 4}};
    testing::internal::CaptureStdout();
    for (const std::vector<float>& frames : frameTimes) {
        std::string seconds;
        for (const float frameSeconds : frames)
            seconds += (seconds.empty() ? "" : ", ") + std::to_string(frameSeconds);
        for (const Level& row : levels) {
            const std::string name = std::string(row.name) + " at " + seconds + " s a frame";
            records.clear();
            Ref<LevelView> level = InstantiateLevel(row.name);
            ASSERT_TRUE(level) << name;
            play->Begin(level, Vector3(0, 0, -4), shadow);
            PlayUntilEnded(15.0f, frames);
            EXPECT_TRUE(play->ended && play->completed) << name << ": touched " << play->touchedWall;
            const std::vector<nlohmann::json> outcomes = Records("outcome");
            EXPECT_EQ(outcomes.size(), row.walls) << name;
            for (const nlohmann::json& outcome : outcomes)
                EXPECT_EQ(outcome["result"], "pass") << name << ": " << outcome.dump();
            Destroy(&level->sceneObject());
            play->level.Reset();
            Frames(2, frames.front());
        }
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("hit"), std::string::npos) << out;
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

// Level after level, set up and torn down as the game does: one report line each, and the
// count of live engine objects is the same after the last as after the first.
TEST_F(AutoplayBotTest, ManyLevelsLeaveNothingBehind) {
    ASSERT_TRUE(character && wired) << log.Dump();
    AddBot();
    play->startDelaySeconds = 0.1f;
    std::size_t objectsAfterFirst = 0;
    const int levels = 12;
    testing::internal::CaptureStdout();
    for (int i = 0; i < levels; ++i) {
        Ref<LevelView> level = InstantiateLevel("Test01");
        ASSERT_TRUE(level);
        play->Begin(level, Vector3(0, 0, -20), shadow);  // 22 m at 20 m/s
        PlayUntilEnded(3.0f);
        ASSERT_TRUE(play->ended) << "level " << i;
        Destroy(&level->sceneObject());
        play->level.Reset();
        // Every other level is set up at once, while the old one is still waiting for the end of
        // the frame to go: the bot must not take the old one for a new level.
        if (i % 2 == 0) {
            Frames(2);
        }
        if (i == 0)
            objectsAfterFirst = ObjectRegistry::count();
    }
    Frames(2);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ObjectRegistry::count(), objectsAfterFirst);
    EXPECT_EQ(out.find(": left"), std::string::npos) << out;
    int levelLines = 0;
    for (std::size_t at = out.find("[Autoplay] Test01: "); at != std::string::npos;
         at = out.find("[Autoplay] Test01: ", at + 1))
        ++levelLines;
    EXPECT_EQ(levelLines, levels) << out;
    EXPECT_EQ(Records("window").size(), static_cast<std::size_t>(3 * levels));
}

}  // namespace
