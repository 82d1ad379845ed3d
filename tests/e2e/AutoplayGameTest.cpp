// The bot on the real game, seen from outside through --events: the first levels complete in
// order, each pass shows the burst its number selects, and the completion sequence waits 0.25 s
// and then either 2 s (the first completion) or the full dance show (5 s, from the second on).
// The run goes on to Level06, the first level with a fourth pass (a level's last wall completes
// it instead of passing).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/support/ProcessRun.h"

namespace {

using nlohmann::json;

std::vector<json> ReadEvents(const std::string& path) {
    std::vector<json> events;
    std::istringstream in(sgtest::ReadTextFile(path));
    for (std::string line; std::getline(in, line);) {
        json j = json::parse(line, nullptr, false);
        if (j.is_object())
            events.push_back(std::move(j));
    }
    return events;
}

bool Is(const json& e, const char* kind, const char* event) {
    return e.value("kind", "") == kind && e.value("event", "") == event;
}

class AutoplayGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = sgtest::MakeTempFolder("autoplay_game");
        const std::string eventsPath = folder + "/events.jsonl";
        // Level06 completes near frame 3930 at this frame time.
        run = sgtest::RunShadowgates({"--headless", "--scene", "Scenes/Game", "--autoplay", "--frames",
                                      "4300", "--frame-time", "0.016666667", "--events", eventsPath});
        events = ReadEvents(eventsPath);
    }
    void TearDown() override {
        if (!HasFailure())
            std::filesystem::remove_all(folder);
    }

    std::string folder;
    sgtest::ProcessResult run;
    std::vector<json> events;
};

TEST_F(AutoplayGameTest, TheFirstLevelsCompleteInOrderWithTheBurstsOfTheirPasses) {
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    ASSERT_FALSE(events.empty());

    std::vector<std::string> completed;
    for (const json& e : events)
        if (Is(e, "level", "completed"))
            completed.push_back(e.value("level", ""));
    ASSERT_GE(completed.size(), 3u) << run.standardOutput;
    EXPECT_EQ(completed[0], "Level01");
    EXPECT_EQ(completed[1], "Level02");
    EXPECT_EQ(completed[2], "Level03");

    // Passes 1 to 3 of a level have their own colour; every later one is colourful.
    const std::array<std::array<double, 4>, 3> colours = {
        {{0.36, 0.85, 1.0, 1.0}, {0.94, 1.0, 0.36, 1.0}, {1.0, 0.36, 0.49, 1.0}}};
    int colourful = 0;
    std::string level;
    int expectedNumber = 0;
    for (const json& e : events) {
        if (Is(e, "level", "setup")) {
            level = e.value("level", "");
            expectedNumber = 1;
        }
        if (e.value("kind", "") != "pass")
            continue;
        const int number = e.value("number", 0);
        const std::string where = e.value("level", "") + " pass " + std::to_string(number);
        EXPECT_EQ(e.value("level", ""), level) << where;
        EXPECT_EQ(number, expectedNumber) << where << ": passes count from 1 in each level";
        ++expectedNumber;
        if (number >= 1 && number <= 3) {
            ASSERT_EQ(e.value("burst", ""), "color") << where;
            const json& rgba = e["color"];
            ASSERT_TRUE(rgba.is_array() && rgba.size() == 4) << where;
            for (std::size_t c = 0; c < 4; ++c)
                EXPECT_NEAR(rgba[c].get<double>(), colours[static_cast<std::size_t>(number - 1)][c], 1e-4)
                    << where << " channel " << c;
        } else {
            EXPECT_EQ(e.value("burst", ""), "colorful") << where;
            EXPECT_FALSE(e.contains("color")) << where;
            ++colourful;
        }
    }
    EXPECT_GE(colourful, 1) << "Level06's fourth wall is passed with the colourful burst";
}

TEST_F(AutoplayGameTest, TheSecondCompletionShowsTheDanceAfterTheFirstWaitedTwoSeconds) {
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    std::vector<double> lengths;
    double startedAt = -1;
    for (const json& e : events) {
        if (e.value("kind", "") != "sequence" || e.value("name", "") != "CoOnCompleteLevel")
            continue;
        if (e.value("event", "") == "start") {
            startedAt = e.value("time", -1.0);
        } else if (e.value("event", "") == "end" && startedAt >= 0) {
            lengths.push_back(e.value("time", -1.0) - startedAt);
            startedAt = -1;
        }
    }
    ASSERT_GE(lengths.size(), 2u) << run.standardOutput;
    // 0.25 s, then 2 s; a wait ends on the frame that reaches it, so one frame either way.
    const double frame = 1.0 / 60.0;
    EXPECT_NEAR(lengths[0], 0.25 + 2.0, 1.5 * frame);
    // 0.25 s, then the show with every dancer: 5 s of frame time.
    EXPECT_NEAR(lengths[1], 0.25 + 5.0, 1.5 * frame);
}

}  // namespace
