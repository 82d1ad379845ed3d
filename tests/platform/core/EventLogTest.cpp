// The event stream: line layout, field values, and how log lines join it without losing the
// log's own output.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/EventLog.h"
#include "tests/support/EngineTest.h"

namespace {

using platform::EventLog;

// Opens the stream into a vector for the fixture's lifetime, after the log capture, so that the
// capture plays the part of the log's previous output.
class EventLogTest : public sgtest::EngineTest {
protected:
    // Each line is copied into a string of its own, so a test can still read it after the call
    // that wrote it has returned.
    EventLogTest() {
        EventLog::Open([this](std::string_view line) { lines.emplace_back(line); });
    }
    // The sink captures this and writes to lines. A destructor's body runs before the members are
    // destroyed, so closing here ends the stream while the vector still exists. AfterClose...
    // closes the stream itself, so Close also runs on a stream already closed.
    ~EventLogTest() override { EventLog::Close(); }

    std::vector<std::string> lines;
};

TEST_F(EventLogTest, EachFieldKindIsWrittenAsJson) {
    struct Row {
        const char* name;
        platform::EventField field;
        const char* expected;
    };
    // The text and both arrays are declared ahead of the table, so they outlive the fields built
    // from them.
    const std::string text = "x";
    const float colour[] = {0.36f, 0.85f, 1.0f, 1.0f};
    const std::string_view walls[] = {"Wall2", "Wall2", "Wall\"3"};
    const Row rows[] = {
        {"string literal", {"name", "Level01"}, R"("name":"Level01")"},
        {"std::string", {"name", text}, R"("name":"x")"},
        {"quote, backslash and newline escaped", {"s", "a\"b\\c\nd"}, R"("s":"a\"b\\c\nd")"},
        {"int", {"n", -3}, R"("n":-3)"},
        {"unsigned", {"n", 4000000000u}, R"("n":4000000000)"},
        {"bool", {"ok", true}, R"("ok":true)"},
        {"float in its short form", {"f", 0.02f}, R"("f":0.02)"},
        {"double", {"d", 1.5}, R"("d":1.5)"},
        {"numbers in their short form",
         {"c", platform::EventField::Numbers{colour, 4}},
         R"("c":[0.36,0.85,1.0,1.0])"},
        {"no numbers", {"c", platform::EventField::Numbers{}}, R"("c":[])"},
        {"strings, repeats kept and escaped",
         {"w", platform::EventField::Strings{walls, 3}},
         R"("w":["Wall2","Wall2","Wall\"3"])"},
    };
    for (const Row& row : rows) {
        // Leaves exactly one line per row, so index 0 is this row's line.
        lines.clear();
        EventLog::Write("test", {row.field});
        // A fatal check: lines[0] below would read past the end of an empty vector.
        ASSERT_EQ(lines.size(), 1u) << row.name;
        // No frame has run, so frame is 0 and time 0.0. For the int row the whole line is
        // {"frame":0,"time":0.0,"kind":"test","n":-3}.
        EXPECT_EQ(lines[0], std::string(R"({"frame":0,"time":0.0,"kind":"test",)") + row.expected + "}")
            << row.name;
    }
}

TEST_F(EventLogTest, FieldsKeepTheirOrderAndReservedKeysAreNotOverwritten) {
    // The passed frame 99 and kind "other" are left out altogether, neither replacing the stream's
    // own values nor appearing as second keys. The fields around them, level and name, stay in the
    // order given.
    EventLog::Write("levelStarted", {{"level", 3}, {"frame", 99}, {"kind", "other"}, {"name", "Ring"}});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], R"({"frame":0,"time":0.0,"kind":"levelStarted","level":3,"name":"Ring"})");
}

TEST_F(EventLogTest, FrameAndGameTimeComeFromTheClock) {
    // Five frames of 0.02 s: the clock reads frame 5 and 5 x 0.02 = 0.1 s of game time.
    Frames(5, 0.02f);
    EventLog::Write("tick");
    ASSERT_EQ(lines.size(), 1u);
    // The clock sums floats, so the time is 0.1 only to float precision.
    nlohmann::json j = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(j["frame"], 5) << lines[0];
    EXPECT_NEAR(j["time"].get<double>(), 0.1, 1e-6) << lines[0];
    EXPECT_EQ(j["kind"], "tick") << lines[0];
}

// One log call gives one event of kind "log", with the level in lower case and the message
// unchanged, and the same message also reaches the capture.
TEST_F(EventLogTest, LogLinesJoinTheStreamAndStillReachThePreviousOutput) {
    platform::Log::Error("[Test] something failed: because");
    platform::Log::Info("[Test] plain");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[0],
        R"({"frame":0,"time":0.0,"kind":"log","level":"error","message":"[Test] something failed: because"})");
    EXPECT_EQ(lines[1], R"({"frame":0,"time":0.0,"kind":"log","level":"info","message":"[Test] plain"})");
    EXPECT_TRUE(log.HasError("[Test] something failed: because")) << log.Dump();
    EXPECT_TRUE(log.HasInfo("[Test] plain")) << log.Dump();
}

TEST_F(EventLogTest, AfterCloseNothingIsWrittenAndTheLogGoesWhereItWentBefore) {
    EventLog::Close();
    EXPECT_FALSE(EventLog::IsOpen());
    EventLog::Write("late");
    platform::Log::Warning("[Test] after close");
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(log.Has("[Test] after close")) << log.Dump();
}

TEST_F(EventLogTest, TextThatIsNotUtf8IsReplacedInsteadOfDroppingTheLine) {
    // The byte 0xff never occurs in valid UTF-8. The checks look only at the text on both sides of
    // it, so they hold whichever replacement is written.
    EventLog::Write("file", {{"path", "bad\xff.json"}});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(R"("path":"bad)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(R"(.json")"), std::string::npos) << lines[0];
}

TEST_F(EventLogTest, ASinkThatLogsDoesNotFeedItself) {
    // Opens over the fixture's stream, and the new sink takes its place: were both fed, "one"
    // would leave two lines. The error logged inside the sink reaches the capture but makes no
    // event, as that would call the sink again without end.
    EventLog::Open([this](std::string_view line) {
        lines.emplace_back(line);
        platform::Log::Error("[Test] sink complains");
    });
    EventLog::Write("one");
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_TRUE(log.HasError("[Test] sink complains")) << log.Dump();
}

}  // namespace
