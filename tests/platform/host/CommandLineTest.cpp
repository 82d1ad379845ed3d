// Flags that take a path refuse an empty one instead of falling back to a default.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/CommandLine.h"

namespace {

TEST(CommandLine, EveryPathFlagRefusesAnEmptyValue) {
    const std::vector<std::vector<std::string>> rows = {
        {"--resources", ""}, {"--scene", ""},      {"--events", ""},
        {"--input", ""},     {"--screenshot", ""}, {"--screenshot-every", "5", ""},
    };
    for (const auto& args : rows) {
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
    ASSERT_TRUE(platform::CommandLine::Parse(
        {"--resources", "res", "--events", "out/e.jsonl", "--screenshot-every", "5", "shots"}, options,
        error))
        << error;
    EXPECT_EQ(options.resources, "res");
    EXPECT_EQ(options.eventsFile, "out/e.jsonl");
    EXPECT_EQ(options.screenshotEvery, 5);
    EXPECT_EQ(options.screenshotDir, "shots");
}

}  // namespace
