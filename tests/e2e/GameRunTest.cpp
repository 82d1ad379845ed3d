// The game seen from outside, through its event file: what a player who never touches the screen
// meets, and that a run is a replay of its seed and its input.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/support/ProcessRun.h"

namespace {

using nlohmann::json;
using sgtest::RunShadowgates;

class GameRun : public ::testing::Test {
protected:
    GameRun() : dir(sgtest::MakeTempFolder("game-run")) {}
    ~GameRun() override { std::filesystem::remove_all(dir); }

    // The game's own records (everything but log lines), in order.
    std::vector<json> GameEvents(const std::string& path) {
        std::vector<json> events;
        std::istringstream in(sgtest::ReadTextFile(path));
        for (std::string line; std::getline(in, line);) {
            json j = json::parse(line, nullptr, false);
            EXPECT_TRUE(j.is_object()) << line;
            if (j.is_object() && j["kind"] != "log")
                events.push_back(std::move(j));
        }
        return events;
    }

    std::string dir;
};

const json* Find(const std::vector<json>& events, const std::string& kind, const std::string& event,
                 std::size_t from = 0, std::size_t* at = nullptr) {
    for (std::size_t i = from; i < events.size(); ++i) {
        const json& e = events[i];
        if (e["kind"] == kind &&
            (event.empty() || e.value("event", "") == event || e.value("name", "") == event)) {
            if (at)
                *at = i;
            return &e;
        }
    }
    return nullptr;
}

// Level01's first wall is cut for the take-off; a player who never drags stands in the ready
// pose, touches it, and the level is failed and set up again (no level has been completed yet).
TEST_F(GameRun, AStillPlayerHitsTheFirstWallAndTheLevelIsPlayedAgain) {
    const std::string events = dir + "/events.jsonl";
    // One physics step a frame (0.02 s).
    sgtest::ProcessResult r = RunShadowgates({"--headless", "--scene", "Scenes/Game", "--frames", "420",
                                              "--frame-time", "0.02", "--events", events});
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;
    std::vector<json> e = GameEvents(events);

    std::size_t i = 0;
    const json* setup = Find(e, "level", "setup", 0, &i);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ((*setup)["level"], "Level01");
    const json* started = Find(e, "level", "started", i, &i);
    ASSERT_NE(started, nullptr);
    // The start pause is one second.
    EXPECT_NEAR((*started)["time"].get<double>() - (*setup)["time"].get<double>(), 1.0, 0.03);
    EXPECT_EQ(Find(e, "pass", ""), nullptr) << "no wall fits the ready pose before the first is met";
    const json* hit = Find(e, "hit", "", i, &i);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ((*hit)["level"], "Level01");
    ASSERT_FALSE((*hit)["walls"].empty());
    for (const json& wall : (*hit)["walls"])
        EXPECT_EQ(wall, "Wall1") << hit->dump();
    // The first wall stands 10 m out and moves at 4 m/s: it meets the body after about 2.5 s of play.
    const double hitAfter = (*hit)["time"].get<double>() - (*started)["time"].get<double>();
    EXPECT_GT(hitAfter, 2.0);
    EXPECT_LT(hitAfter, 2.6);
    const json* failed = Find(e, "level", "failed");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ((*failed)["level"], "Level01");
    std::size_t s = 0;
    const json* seqStart = Find(e, "sequence", "CoOnFailLevel", 0, &s);
    ASSERT_NE(seqStart, nullptr);
    EXPECT_EQ((*seqStart)["event"], "start");
    const json* seqEnd = Find(e, "sequence", "CoOnFailLevel", s + 1);
    ASSERT_NE(seqEnd, nullptr);
    EXPECT_EQ((*seqEnd)["event"], "end");
    EXPECT_NEAR((*seqEnd)["time"].get<double>() - (*seqStart)["time"].get<double>(), 3.5, 0.03);
    const json* again = Find(e, "level", "setup", i + 1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ((*again)["level"], "Level01") << "a failure before any completion replays the level";
    EXPECT_GE((*again)["time"].get<double>(), (*seqEnd)["time"].get<double>());
}

// Two runs with the same seed and the same input write the same event file, byte for byte:
// with a scripted drag, and with the bot steering.
TEST_F(GameRun, TheSameSeedAndInputGiveTheSameEventFile) {
    const std::string script = dir + "/drag.jsonl";
    {
        std::ofstream out(script);
        // Press low on the screen after the start pause, drag up in steps, let go.
        out << R"({"frame": 70, "type": "down", "x": 405, "y": 300, "id": 0})"
            << "\n";
        for (int f = 72, y = 330; f <= 96; f += 2, y += 30)
            out << R"({"frame": )" << f << R"(, "type": "move", "x": 405, "y": )" << y << "}\n";
        out << R"({"frame": 100, "type": "up", "x": 405, "y": 690, "id": 0})"
            << "\n";
    }
    const struct {
        const char* name;
        std::vector<std::string> flags;
    } rows[] = {
        {"input script", {"--input", script}},
        {"autoplay", {"--autoplay"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string files[2];
        for (int run = 0; run < 2; ++run) {
            files[run] = dir + "/run" + std::to_string(run) + ".jsonl";
            std::vector<std::string> args{"--headless", "--scene",      "Scenes/Game", "--frames",
                                          "400",        "--frame-time", "0.02",        "--seed",
                                          "7",          "--events",     files[run]};
            args.insert(args.end(), row.flags.begin(), row.flags.end());
            sgtest::ProcessResult r = RunShadowgates(args);
            ASSERT_EQ(r.exitStatus, 0) << r.standardError;
        }
        const std::string a = sgtest::ReadTextFile(files[0]);
        ASSERT_FALSE(a.empty());
        EXPECT_NE(a.find("\"kind\":\"level\""), std::string::npos);
        EXPECT_EQ(a, sgtest::ReadTextFile(files[1]));
    }
}

}  // namespace
