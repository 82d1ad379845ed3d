// The executable seen from outside: flags it cannot carry out stop the run before the first
// frame with exit status 2, and --events writes the run's events and every log line.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/support/ProcessRun.h"

namespace {

using sgtest::RunShadowgates;

// Each row's flags are added to the same otherwise ordinary command line, so the refusal comes
// from those flags. A refusal is checked three ways: exit status 2, the reason on standard error,
// and no closing "[Host] ran" line.
TEST(HostRun, FlagsThatCannotBeCarriedOutStopBeforeTheFirstFrame) {
    // "/dev/null/..." cannot be created by anyone, root included.
    const struct {
        // The first element also labels a failed check through flags[0], so a row needs at least
        // one flag.
        std::vector<std::string> flags;
        // Looked for as a substring of standard error, so the frame and level in front of a log
        // line need not be spelled out.
        std::string expected;
    } rows[] = {
        {{"--resources", ""}, "flag --resources needs a path, got ''"},
        {{"--resources", "/no/such/folder"},
         "[Host] cannot start: resource folder '/no/such/folder' is not a folder"},
        {{"--screenshot", "/dev/null/shot.png"},
         "[Host] cannot start: screenshot file '/dev/null/shot.png' cannot be written"},
        {{"--screenshot-every", "5", "/dev/null/shots"},
         "[Host] cannot start: screenshot folder '/dev/null/shots' cannot be made"},
        {{"--events", "/dev/null/events.jsonl"},
         "[Host] cannot start: event file '/dev/null/events.jsonl' cannot be written"},
        {{"--input", "/no/such/input.jsonl"},
         "[Host] cannot start: --input /no/such/input.jsonl: cannot be read"},
        {{"--fixed-step", "0"}, "--fixed-step needs seconds in [0.0001, 1], got '0'"},
        {{"--fixed-step", "-1"}, "--fixed-step needs seconds in [0.0001, 1], got '-1'"},
        {{"--fixed-step", "abc"}, "--fixed-step needs seconds in [0.0001, 1], got 'abc'"},
        {{"--fixed-step"}, "flag --fixed-step needs a value"},
    };
    // The checks in this loop are EXPECTs, so a failing row does not hide the rows after it.
    for (const auto& row : rows) {
        std::vector<std::string> args{"--headless", "--scene", "Scenes/Sandbox", "--frames", "300"};
        // The row's flags have to come last: the row holding just "--fixed-step" tests a missing
        // value, and an argument placed after it could be read as that value.
        args.insert(args.end(), row.flags.begin(), row.flags.end());
        sgtest::ProcessResult r = RunShadowgates(args);
        EXPECT_EQ(r.exitStatus, 2) << row.flags[0] << "\n" << r.standardError;
        EXPECT_NE(r.standardError.find(row.expected), std::string::npos) << row.flags[0] << "\n"
                                                                         << r.standardError;
        EXPECT_EQ(r.standardError.find("[Host] ran"), std::string::npos) << row.flags[0] << "\n"
                                                                         << r.standardError;
    }
}

// Each test gets its own folder and event file path. The game runs as a separate process that
// writes the file, so a test calls ReadEvents after RunShadowgates has returned.
class HostEvents : public ::testing::Test {
protected:
    // eventsPath is built from dir, which works because members are initialised in the order they
    // are declared; dir has to stay declared first.
    HostEvents() : dir(sgtest::MakeTempFolder("events")), eventsPath(dir + "/events.jsonl") {}
    ~HostEvents() override { std::filesystem::remove_all(dir); }

    // Every line of the events file as a JSON object; a line that is not one fails the test.
    std::vector<nlohmann::json> ReadEvents() {
        std::vector<nlohmann::json> events;
        std::istringstream in(sgtest::ReadTextFile(eventsPath));
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            // With exceptions turned off, a malformed line parses to a discarded value, which is
            // not an object, so it is reported with its line number instead of ending the test.
            nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            EXPECT_TRUE(j.is_object()) << "line " << number << ": " << line;
            // EXPECT_TRUE does not leave the loop, and looking up a key in something that is not
            // an object would throw.
            if (!j.is_object())
                continue;
            // On a non-const object, [] adds a missing key as null, so an absent field fails its
            // type check here rather than throwing.
            EXPECT_TRUE(j["frame"].is_number_integer()) << "line " << number << ": " << line;
            EXPECT_TRUE(j["time"].is_number()) << "line " << number << ": " << line;
            EXPECT_TRUE(j["kind"].is_string()) << "line " << number << ": " << line;
            events.push_back(std::move(j));
        }
        return events;
    }

    std::string dir;
    std::string eventsPath;
};

TEST_F(HostEvents, EveryLogLineIsInTheFileWithItsFrameAndLevelAndStillOnStandardError) {
    sgtest::ProcessResult r = RunShadowgates({"--headless", "--scene", "Scenes/Sandbox", "--frames", "30",
                                              "--frame-time", "0.02", "--events", eventsPath});
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;
    std::vector<nlohmann::json> events = ReadEvents();

    // Standard error keeps its "[frame] level message" lines, and they are the log events, in order.
    std::vector<std::string> fromEvents;
    // Rebuilds the text form of each log event; the closing line of this run, for example, becomes
    // "[30] ", its level and then " [Host] ran 30 frames of 0.02 s".
    for (const nlohmann::json& e : events) {
        if (e["kind"] == "log")
            fromEvents.push_back("[" + std::to_string(e["frame"].get<int>()) + "] " +
                                 e["level"].get<std::string>() + " " + e["message"].get<std::string>());
    }
    std::vector<std::string> fromStderr;
    std::istringstream err(r.standardError);
    // Lines are taken unfiltered, so anything on standard error that is not also a log event makes
    // the two lists differ.
    for (std::string line; std::getline(err, line);)
        fromStderr.push_back(line);
    // Two empty lists would compare equal, so a run that logged nothing must fail here first.
    ASSERT_FALSE(fromStderr.empty());
    EXPECT_EQ(fromEvents, fromStderr);

    // After 30 frames of 0.02 s the host's closing line reads frame 30 and 0.6 s of game time.
    const nlohmann::json* ran = nullptr;
    // The pointer refers to an element of events, which must not be changed while ran is in use.
    for (const nlohmann::json& e : events) {
        if (e["kind"] == "log" && e["message"] == "[Host] ran 30 frames of 0.02 s")
            ran = &e;
    }
    ASSERT_NE(ran, nullptr) << sgtest::ReadTextFile(eventsPath);
    EXPECT_EQ((*ran)["frame"], 30) << ran->dump();
    // 0.02 has no exact binary form, so the game time is compared with a tolerance.
    EXPECT_NEAR((*ran)["time"].get<double>(), 0.6, 1e-5) << ran->dump();
}

// The refusal itself is expected as a log event, so the event file must already be open when the
// resource folder is rejected.
TEST_F(HostEvents, ARefusedRunLeavesItsReasonInTheFile) {
    sgtest::ProcessResult r = RunShadowgates(
        {"--headless", "--scene", "Scenes/Empty", "--resources", "/no/such/folder", "--events", eventsPath});
    EXPECT_EQ(r.exitStatus, 2) << r.standardError;
    std::vector<nlohmann::json> events = ReadEvents();
    // Stops the test unless there is exactly one event, which also makes the events[0] lookups
    // below valid.
    ASSERT_EQ(events.size(), 1u) << sgtest::ReadTextFile(eventsPath);
    EXPECT_EQ(events[0]["kind"], "log");
    EXPECT_EQ(events[0]["level"], "error");
    EXPECT_EQ(events[0]["message"], "[Host] cannot start: resource folder '/no/such/folder' is not a folder");
}

// The executable brings its bot: --autoplay runs (here on a scene without a level, where the bot
// waits for one) instead of being refused.
TEST_F(HostEvents, AutoplayRunsWithTheBotInTheScene) {
    sgtest::ProcessResult r = RunShadowgates(
        {"--headless", "--scene", "Scenes/Sandbox", "--frames", "30", "--autoplay", "--events", eventsPath});
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;
    EXPECT_NE(r.standardError.find("[Autoplay] the bot plays"), std::string::npos) << r.standardError;
    // No --frame-time is given in this run, so the expected text stops before the step length.
    EXPECT_NE(r.standardError.find("[Host] ran 30 frames"), std::string::npos) << r.standardError;
    for (const nlohmann::json& e : ReadEvents())
        EXPECT_NE(e["level"], "error") << e.dump();
}

}  // namespace
