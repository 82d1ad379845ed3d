// Flags that take a path refuse an empty one instead of falling back to a default.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/CommandLine.h"

namespace {

TEST(CommandLine, EveryPathFlagRefusesAnEmptyValue) {
    // The flag under test comes first in each row, since the checks look for args[0] in the
    // message. --screenshot-every takes a count and then a directory, so its row has a valid 5 and
    // only the directory is empty.
    const std::vector<std::vector<std::string>> rows = {
        {"--resources", ""}, {"--scene", ""},      {"--events", ""},
        {"--input", ""},     {"--screenshot", ""}, {"--screenshot-every", "5", ""},
    };
    for (const auto& args : rows) {
        // Fresh options and error for each row, so that a message left by an earlier flag cannot
        // satisfy the checks.
        platform::HostOptions options;
        std::string error;
        EXPECT_FALSE(platform::CommandLine::Parse(args, options, error)) << args[0];
        EXPECT_NE(error.find(args[0]), std::string::npos) << args[0] << ": " << error;
        EXPECT_NE(error.find("needs a path"), std::string::npos) << args[0] << ": " << error;
    }
}

TEST(CommandLine, PathFlagsKeepTheirValues) {
    platform::HostOptions options;
    std::string error;
    // The list holds only the arguments, with no program name in front.
    ASSERT_TRUE(platform::CommandLine::Parse(
        {"--resources", "res", "--events", "out/e.jsonl", "--screenshot-every", "5", "shots"}, options,
        error))
        << error;
    EXPECT_EQ(options.resources, "res");
    EXPECT_EQ(options.eventsFile, "out/e.jsonl");
    EXPECT_EQ(options.screenshotEvery, 5);
    EXPECT_EQ(options.screenshotDir, "shots");
}

TEST(CommandLine, FixedStepTakesSecondsTheClockCanStepAndRefusesTheRest) {
    // Both bounds are inclusive: 0.0001 and 1 pass, while 0.00005 and 1.5 fail. "0.01s" demands
    // that the whole text is a number, not just its start. "nan" compares false with everything,
    // so a test for being below or above the bounds would let it through.
    const struct {
        const char* value;
        bool accepted;
        float seconds;
    } rows[] = {
        {"0.02", true, 0.02f}, {"0.01", true, 0.01f}, {"0.0001", true, 0.0001f}, {"1", true, 1.0f},
        {"0", false, 0},       {"-1", false, 0},      {"abc", false, 0},         {"", false, 0},
        {"0.00005", false, 0}, {"1.5", false, 0},     {"0.01s", false, 0},       {"nan", false, 0},
        {"inf", false, 0},
    };
    for (const auto& row : rows) {
        platform::HostOptions options;
        std::string error;
        const bool parsed = platform::CommandLine::Parse({"--fixed-step", row.value}, options, error);
        EXPECT_EQ(parsed, row.accepted) << "'" << row.value << "': " << error;
        if (row.accepted) {
            // Fatal, because the next line dereferences the optional.
            ASSERT_TRUE(options.fixedStep.has_value()) << row.value;
            EXPECT_FLOAT_EQ(*options.fixedStep, row.seconds) << row.value;
        } else {
            // The message quotes the argument as typed, so the empty value ends in got ''.
            EXPECT_EQ(error,
                      std::string("--fixed-step needs seconds in [0.0001, 1], got '") + row.value + "'");
            // A refused value leaves the option unset, the same state as when the flag is not
            // given.
            EXPECT_FALSE(options.fixedStep.has_value()) << row.value;
        }
    }
}

TEST(CommandLine, StatsAndUncappedAreOffUnlessGiven) {
    platform::HostOptions plain;
    std::string error;
    // An unrelated flag is parsed first to show the defaults survive a successful parse.
    ASSERT_TRUE(platform::CommandLine::Parse({"--headless"}, plain, error)) << error;
    EXPECT_FALSE(plain.stats);
    EXPECT_FALSE(plain.uncapped);
    EXPECT_FALSE(plain.fixedStep.has_value());

    platform::HostOptions options;
    ASSERT_TRUE(platform::CommandLine::Parse({"--stats", "--uncapped"}, options, error)) << error;
    EXPECT_TRUE(options.stats);
    EXPECT_TRUE(options.uncapped);
}

TEST(CommandLine, NoShaderCacheTurnsTheProgramCacheOff) {
    platform::HostOptions plain, off;
    std::string error;
    ASSERT_TRUE(platform::CommandLine::Parse({"--headless"}, plain, error)) << error;
    // This option is on by default and its flag clears it, the reverse of stats and uncapped.
    EXPECT_TRUE(plain.shaderCache);
    ASSERT_TRUE(platform::CommandLine::Parse({"--headless", "--no-shader-cache"}, off, error)) << error;
    EXPECT_FALSE(off.shaderCache);
}

}  // namespace
