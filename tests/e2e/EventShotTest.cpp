// Pictures taken when an event first happens: the host watches the event stream (with or without
// an event file) and writes the picture the given number of frames later, once.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/support/ProcessRun.h"

namespace {

using sgtest::RunShadowgates;

// A PNG file starts with a signature of 8 bytes whose second to fourth spell PNG. Asking for more
// than 8 bytes rejects a file that holds the signature and nothing else.
bool IsPng(const std::string& path) {
    const std::string bytes = sgtest::ReadTextFile(path);
    return bytes.size() > 8 && bytes.compare(1, 3, "PNG") == 0;
}

// Gives each test its own folder, which goes away afterwards even when the test failed.
class EventShots : public ::testing::Test {
protected:
    EventShots() : dir(sgtest::MakeTempFolder("event-shots")) {}
    ~EventShots() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

TEST_F(EventShots, FirstEventOfAKindIsPicturedAndAKindThatNeverCameIsReported) {
    const std::string shot = dir + "/log.png";
    const std::string never = dir + "/never.png";
    for (bool withEventFile : {false, true}) {
        SCOPED_TRACE(withEventFile ? "with --events" : "without --events");
        // The second pass uses the same paths, so the picture of the first would otherwise let it
        // succeed without writing one.
        std::filesystem::remove(shot);
        std::vector<std::string> args{"--headless", "--scene", "Scenes/Sandbox", "--frames", "20"};
        // Sandbox logs fewer than 500 lines in 20 frames.
        for (const char* kind : {"log+3", "noSuchKind", "log:noSuchEvent", "log#500"}) {
            args.push_back("--screenshot-on");
            args.push_back(kind);
            args.push_back(std::string(kind) == "log+3" ? shot : never);
        }
        const std::string second = dir + "/second.png";
        std::filesystem::remove(second);
        // Count and delay together: one frame after the second log event.
        args.insert(args.end(), {"--screenshot-on", "log#2+1", second});
        if (withEventFile) {
            args.push_back("--events");
            args.push_back(dir + "/events.jsonl");
        }
        sgtest::ProcessResult r = RunShadowgates(args);
        // Requests that were not met are reported on standard error but do not make the run fail.
        ASSERT_EQ(r.exitStatus, 0) << r.standardError;
        EXPECT_TRUE(IsPng(shot)) << r.standardError;
        EXPECT_NE(r.standardError.find("[Host] screenshot of 'log' written to " + shot), std::string::npos)
            << r.standardError;
        EXPECT_NE(r.standardError.find("[Host] no 'noSuchKind' event came in time"), std::string::npos)
            << r.standardError;
        EXPECT_NE(r.standardError.find("[Host] no 'log:noSuchEvent' event came in time"), std::string::npos)
            << r.standardError;
        // A request with a count names its number in the report, unlike the plain kinds above.
        EXPECT_NE(r.standardError.find("[Host] no 'log' event #500 came in time"), std::string::npos)
            << r.standardError;
        EXPECT_TRUE(IsPng(second)) << r.standardError;
        EXPECT_FALSE(std::filesystem::exists(never));
    }
}

// Each row breaks one rule: the kind may not be empty, the delay must be a number, events count
// from 1, the count comes before the delay, and the path must be given and writable. /dev/null is
// no directory, so no file can be created under it.
TEST_F(EventShots, BadRequestsStopBeforeTheFirstFrame) {
    const struct {
        std::vector<std::string> flags;
        std::string expected;
    } rows[] = {
        {{"--screenshot-on", "+3", dir + "/a.png"}, "--screenshot-on needs an event kind, got '+3'"},
        {{"--screenshot-on", "pass+x", dir + "/a.png"}, "--screenshot-on needs KIND, KIND#N or KIND+FRAMES"},
        {{"--screenshot-on", "pass#0", dir + "/a.png"}, "--screenshot-on needs KIND, KIND#N or KIND+FRAMES"},
        {{"--screenshot-on", "pass+2#3", dir + "/a.png"},
         "--screenshot-on needs KIND, KIND#N or KIND+FRAMES"},
        {{"--screenshot-on", "pass", ""}, "flag --screenshot-on needs a path, got ''"},
        {{"--screenshot-on", "pass", "/dev/null/a.png"},
         "[Host] cannot start: screenshot file '/dev/null/a.png' cannot be written"},
    };
    for (const auto& row : rows) {
        std::vector<std::string> args{"--headless", "--scene", "Scenes/Sandbox", "--frames", "5"};
        args.insert(args.end(), row.flags.begin(), row.flags.end());
        sgtest::ProcessResult r = RunShadowgates(args);
        // Status 2 sets a refused request apart from the 0 of a finished run; flags[1] is the
        // request itself and labels the row.
        EXPECT_EQ(r.exitStatus, 2) << row.flags[1] << "\n" << r.standardError;
        EXPECT_NE(r.standardError.find(row.expected), std::string::npos) << row.flags[1] << "\n"
                                                                         << r.standardError;
    }
}

}  // namespace
