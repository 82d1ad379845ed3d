// The default sink's line: "[frame] level message", one line a call, whatever the message's length.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

TEST(LogTest, TheDefaultLineNamesTheFrameAndTheLevel) {
    struct Row {
        const char* name;
        int frames;
        LogLevel level;
        std::string message;
        std::string expected;
    };
    const std::string longMessage(3000, 'x');  // past any line buffer of a few hundred bytes
    const Row rows[] = {
        {"info at start", 0, LogLevel::Info, "[Host] plain", "[0] info [Host] plain\n"},
        {"warning later", 12, LogLevel::Warning, "[Sandbox] w", "[12] warning [Sandbox] w\n"},
        {"error, empty", 3, LogLevel::Error, "", "[3] error \n"},
        {"past a thousand frames", 1234567, LogLevel::Info, "a b", "[1234567] info a b\n"},
        {"long message", 1, LogLevel::Info, longMessage, "[1] info " + longMessage + "\n"},
    };
    for (const Row& row : rows) {
        Time::Reset();
        for (int i = 0; i < row.frames; ++i)
            Time::BeginFrame(0.02f);
        testing::internal::CaptureStderr();
        Log::WriteDefault(row.level, row.message);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), row.expected) << row.name;
    }
    Time::Reset();
}

}  // namespace
