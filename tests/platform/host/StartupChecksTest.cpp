// What the host refuses before the first frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/StartupChecks.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the host's start-up checks against real paths in a scratch folder and looks at the answer,
// the error text and the log. gtest builds a new fixture object for each test, so the folder is
// emptied and made again before a test and removed after it. The first tests probe single files
// through CanWriteFile; the later ones hand a set of options to Pass, whose second argument says
// whether the program brings a bot. Paths that must fail rest on the folder's layout, not on
// permissions.
class StartupChecksTest : public ::testing::Test {
protected:
    StartupChecksTest() {
        dir = sgtest::TestTempDir("sg-startup");
        // Clears what an aborted run may have left behind; removing a folder that does not exist
        // is not an error.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~StartupChecksTest() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(StartupChecksTest, UnwritableFilesAreFoundWhateverTheUser) {
    // A path below a regular file or a missing folder fails even for root, which ignores
    // permission bits.
    std::ofstream(dir / "plain") << "x";
    const struct {
        const char* name;
        fs::path path;
    } rows[] = {
        {"below a regular file", dir / "plain" / "shot.png"},
        {"in a missing folder", dir / "missing" / "shot.png"},
        {"a folder itself", dir},
    };
    for (const auto& row : rows) {
        std::string error;
        EXPECT_FALSE(platform::StartupChecks::CanWriteFile(row.path.string(), error)) << row.name;
        EXPECT_FALSE(error.empty()) << row.name;
    }
}

TEST_F(StartupChecksTest, AWritableProbeLeavesNoFileAndKeepsAnExistingOne) {
    std::string error;
    EXPECT_TRUE(platform::StartupChecks::CanWriteFile((dir / "new.png").string(), error)) << error;
    // The probe must clean up after itself, or a check alone would leave an empty screenshot
    // behind.
    EXPECT_FALSE(fs::exists(dir / "new.png"));

    std::ofstream(dir / "old.png") << "keep";
    EXPECT_TRUE(platform::StartupChecks::CanWriteFile((dir / "old.png").string(), error)) << error;
    std::ifstream in(dir / "old.png");
    std::string content;
    in >> content;
    // Opening the file for writing with truncation would pass the check above and still lose this
    // text.
    EXPECT_EQ(content, "keep");
}

TEST_F(StartupChecksTest, EachRefusalIsOneErrorLineNamingTheFlagOrFile) {
    std::ofstream(dir / "plain") << "x";
    // "plain" is a regular file, so neither a file nor a folder can be made below it, whoever runs
    // the test.
    const std::string blocked = (dir / "plain" / "x").string();
    struct Row {
        const char* name;
        platform::HostOptions options;
        std::string expected;
    };
    std::vector<Row> rows(4);
    rows[0] = {
        "missing resource folder", {}, "resource folder '" + (dir / "nope").string() + "' is not a folder"};
    rows[0].options.resources = (dir / "nope").string();
    rows[1] = {
        "autoplay without a bot", {}, "--autoplay is not available in this program (it brings no bot)"};
    rows[1].options.autoplay = true;
    rows[2] = {"screenshot", {}, "screenshot file '" + blocked + "' cannot be written"};
    rows[2].options.screenshot = blocked;
    rows[3] = {"screenshot folder", {}, "screenshot folder '" + blocked + "' cannot be made"};
    rows[3].options.screenshotEvery = 2;
    rows[3].options.screenshotDir = blocked;
    for (const Row& row : rows) {
        // A new capture for each row, so the count of one covers that row's call alone.
        sgtest::LogCapture log;
        EXPECT_FALSE(platform::StartupChecks::Pass(row.options, false)) << row.name;
        EXPECT_EQ(log.CountErrors(), 1) << row.name << "\n" << log.Dump();
        EXPECT_TRUE(log.HasError("[Host] cannot start: " + row.expected)) << row.name << "\n" << log.Dump();
    }
}

TEST_F(StartupChecksTest, AutoplayPassesWhenTheProgramBringsABot) {
    platform::HostOptions options;
    options.autoplay = true;
    sgtest::LogCapture log;
    EXPECT_TRUE(platform::StartupChecks::Pass(options, true)) << log.Dump();
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(StartupChecksTest, AScreenshotFolderIsMadeBeforeTheFirstFrame) {
    platform::HostOptions options;
    options.screenshotEvery = 10;
    options.screenshotDir = (dir / "a" / "b").string();
    sgtest::LogCapture log;
    EXPECT_TRUE(platform::StartupChecks::Pass(options, false)) << log.Dump();
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b"));
    // Checking the folder must not leave a probe file in it.
    EXPECT_TRUE(fs::is_empty(dir / "a" / "b"));
}

}  // namespace
