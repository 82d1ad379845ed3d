// Pointer scripts: what a well-formed script delivers in which frame, and the error line for
// each way a line can be wrong.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/input/InputModule.h"
#include "platform/input/ScriptedPointerSource.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace {

using namespace platform;

// Feeds pointer scripts, one JSON object per line, to the parser and follows the good ones through
// the input module frame by frame. Parse and Load return null and fill in an error on failure; on
// success the source is handed to the module with AddSource, and Frame() delivers the lines due in
// that frame. Frames count from 1, so the first Frame() after adding a source delivers frame 1.
// The last test skips the text form and builds its source with Add.
TEST(ScriptedPointerSource, EachLineNamesItsFaultAndItsLineNumber) {
    const struct {
        const char* text;
        const char* expected;
    } rows[] = {
        {R"({"frame": 1, "type": "down", "x": 1, "y": 2)", "line 1: not a JSON object (malformed JSON)"},
        {"\n\n[1, 2]", "line 3: not a JSON object, got [1,2]"},
        {R"({"frame": 1, "type": "tap", "x": 1, "y": 2})",
         "line 1: 'type' must be \"down\", \"move\" or \"up\", got \"tap\""},
        {R"({"frame": 1, "type": "down", "x": 1, "y": 2, "button": 1})",
         "line 1: unknown field 'button' (fields: frame, type, x, y, id)"},
        {R"({"frame": 1, "type": "down", "x": 1})", "line 1: missing field 'y'"},
        {R"({"frame": 0, "type": "down", "x": 1, "y": 2})",
         "line 1: 'frame' must be within 1..1000000000, got 0"},
        {R"({"frame": 2.5, "type": "down", "x": 1, "y": 2})",
         "line 1: 'frame' must be a whole number, got 2.5"},
        {R"({"frame": "3", "type": "down", "x": 1, "y": 2})",
         "line 1: 'frame' must be a whole number, got \"3\""},
        {R"({"frame": 1, "type": "down", "x": "left", "y": 2})",
         "line 1: 'x' must be a number of pixels, got \"left\""},
        {R"({"frame": 1, "type": "down", "x": 1, "y": 2, "id": -1})",
         "line 1: 'id' must be within 0..1000, got -1"},
        {"{\"frame\": 1, \"type\": \"down\", \"x\": 1, \"y\": 2}\n{\"frame\": 2, \"type\": \"down\", \"x\": "
         "1, \"y\": 2}",
         "line 2: pointer 0 goes down while it is already down"},
        {R"({"frame": 4, "type": "up", "x": 1, "y": 2, "id": 3})",
         "line 1: pointer 3 goes up while it is not down"},
        // Delivery order decides: the release of frame 1 comes before the press of frame 2.
        {"{\"frame\": 2, \"type\": \"down\", \"x\": 1, \"y\": 2}\n{\"frame\": 1, \"type\": \"up\", \"x\": 1, "
         "\"y\": 2}",
         "line 2: pointer 0 goes up while it is not down"},
    };
    for (const auto& row : rows) {
        std::string error;
        EXPECT_EQ(ScriptedPointerSource::Parse(row.text, error), nullptr) << row.text;
        EXPECT_EQ(error, row.expected) << row.text;
    }
}

// Load puts the path in front of the parser's own message, so the line number still counts from
// the top of the file. The first line here is well formed, which makes the misspelt field on the
// second line the first fault.
TEST(ScriptedPointerSource, AFileErrorNamesTheFileAndTheLine) {
    const std::filesystem::path dir = sgtest::TestTempDir("script");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "tap.jsonl").string();
    std::ofstream(path)
        << "{\"frame\": 1, \"type\": \"down\", \"x\": 1, \"y\": 2}\n{\"frame\": 2, \"typ\": \"up\"}\n";
    std::string error;
    EXPECT_EQ(ScriptedPointerSource::Load(path, error), nullptr);
    EXPECT_EQ(error, path + ": line 2: unknown field 'typ' (fields: frame, type, x, y, id)");
    // The same error string is used again, so the check below also shows that the old message is
    // replaced and not added to.
    EXPECT_EQ(ScriptedPointerSource::Load((dir / "none.jsonl").string(), error), nullptr);
    EXPECT_EQ(error, (dir / "none.jsonl").string() + ": cannot be read");
    std::filesystem::remove_all(dir);
}

// Gives the tests the scene's own input module; the lookup result is dereferenced unchecked, so
// the engine fixture must have put one in the scene.
class InputModuleTest : public sgtest::EngineTest {
protected:
    InputModule& input() { return *scene().GetModule<InputModule>(); }
};

// The up of frame 3 stands first in the text, yet the script is accepted and the up comes last,
// because both the press checks and the delivery go by frame. The two lines of frame 2 keep their
// order in the file: down at (10, 11), then move to (20, 21). The down line has no id and counts
// as pointer 0, the same pointer the move names.
TEST_F(InputModuleTest, AScriptDeliversItsLinesInTheirFramesInFrameOrder) {
    std::string error;
    // Blank lines and CRLF endings are fine; lines of an earlier frame may come later in the file.
    auto script = ScriptedPointerSource::Parse(
        "{\"frame\": 3, \"type\": \"up\", \"x\": 30, \"y\": 31}\r\n\r\n"
        "{\"frame\": 2, \"type\": \"down\", \"x\": 10, \"y\": 11}\n"
        "{\"frame\": 2, \"type\": \"move\", \"x\": 20, \"y\": 21, \"id\": 0}\n",
        error);
    ASSERT_NE(script, nullptr) << error;
    input().AddSource(std::move(script));
    Frame();
    // Frame 1 has no line in the script, so nothing arrives yet.
    EXPECT_TRUE(input().frameEvents().empty());
    Frame();
    ASSERT_EQ(input().frameEvents().size(), 2u);
    EXPECT_EQ(input().frameEvents()[0].phase, PointerPhase::Down);
    EXPECT_EQ(input().frameEvents()[1].position, Vector2(20, 21));
    EXPECT_TRUE(input().IsPressed(0));
    Frame();
    ASSERT_EQ(input().frameEvents().size(), 1u);
    EXPECT_EQ(input().frameEvents()[0].phase, PointerPhase::Up);
    EXPECT_EQ(input().pressedCount(), 0);
    Frame();
    // The script has run out; a source with nothing left stays added and simply delivers nothing.
    EXPECT_TRUE(input().frameEvents().empty());
}

// Two fingers, 4 and 5, go down in the same frame, and the one delivered first becomes primary.
// Moves of finger 5 never change the primary position, not even after finger 4 has lifted.
TEST_F(InputModuleTest, ThePrimaryPointerIsTheFirstOfAGestureAndKeepsItsLastPosition) {
    auto owned = std::make_unique<ScriptedPointerSource>();
    // The reference is taken before ownership moves to the module, so lines can still be added
    // afterwards.
    ScriptedPointerSource& s = *owned;
    input().AddSource(std::move(owned));
    s.Add(1, PointerPhase::Down, {100, 100}, 4);
    s.Add(1, PointerPhase::Down, {500, 500}, 5);
    s.Add(2, PointerPhase::Move, {120, 140}, 4);
    s.Add(2, PointerPhase::Move, {520, 540}, 5);
    s.Add(3, PointerPhase::Up, {130, 150}, 4);
    s.Add(4, PointerPhase::Move, {530, 550}, 5);  // the first finger is gone: no primary until all lift
    s.Add(5, PointerPhase::Up, {530, 550}, 5);
    s.Add(6, PointerPhase::Down, {700, 700}, 5);  // a new gesture: its first finger is primary
    // One entry per frame. Frame 3 takes the position of finger 4's up, (130, 150); frames 4 and 5
    // repeat it although finger 5 moves and lifts at (530, 550); frame 6 starts a new gesture at
    // (700, 700).
    const Vector2 expected[] = {{100, 100}, {120, 140}, {130, 150}, {130, 150}, {130, 150}, {700, 700}};
    for (int frame = 0; frame < 6; ++frame) {
        Frame();
        EXPECT_EQ(input().primaryPosition(), expected[frame]) << "frame " << frame + 1;
    }
}

}  // namespace
