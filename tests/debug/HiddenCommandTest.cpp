// The hidden command's keypad: which third of the 810 x 1755 screen gives which digit, how
// presses become taps, and when the sliding window of taps matches the password.

#include <gtest/gtest.h>

#include <string>

#include "debug/HiddenCommand.h"
#include "kit/views/ui/ScreenInputPoller.h"
#include "platform/core/Scene.h"
#include "tests/support/PointerTest.h"
#include "tests/support/SetFields.h"

namespace {

using namespace platform;
using Debug::HiddenCommand;

// The centre of keypad key `digit`: columns of 270 pixels, rows of 585, 1 2 3 at the bottom.
Vector2 Key(int digit) {
    const int column = (digit - 1) % 3;
    const int row = (digit - 1) / 3;
    return {270.0f * column + 135.0f, 585.0f * row + 292.5f};
}

class HiddenCommandTest : public sgtest::PointerTest {
protected:
    // Fields are set before the object goes live, as a loaded template has them at Awake.
    HiddenCommand& AddCommand(const std::string& password) {
        SceneObject& o = scene().CreateObject("Hidden Command");
        o.SetActive(false);
        HiddenCommand& command = o.AddComponent<HiddenCommand>();
        EXPECT_TRUE(sgtest::SetFields(command, "{\"password\": \"" + password + "\"}"));
        o.SetActive(true);
        command.onMatch([this] { ++matches; });
        return command;
    }
    void Tap(Vector2 p) {
        Down(p);
        Frame();
        Up(p);
        Frame();
    }
    void TapKeys(const std::string& digits) {
        for (char d : digits)
            Tap(Key(d - '0'));
    }

    int matches = 0;
};

TEST_F(HiddenCommandTest, EachThirdOfTheScreenIsOneKeyAndTheRightAndTopEdgesAreOffTheKeypad) {
    HiddenCommand& command = AddCommand("5");
    const struct {
        Vector2 position;
        char expected;  // the window after the press; ' ' when the press gave no digit
    } rows[] = {
        {{0, 0}, '1'},           {{269.9f, 10}, '1'},   {{270, 10}, '2'},         {{540, 10}, '3'},
        {{809.9f, 584.9f}, '3'}, {{10, 585}, '4'},      {{405, 877.5f}, '5'},     {{809, 1169}, '6'},
        {{0, 1170}, '7'},        {{405, 1754.9f}, '8'}, {{809.9f, 1754.9f}, '9'}, {{810, 100}, ' '},
        {{100, 1755}, ' '},      {{810, 1755}, ' '},    {{-1, 100}, ' '},         {{100, -0.5f}, ' '},
    };
    for (const auto& row : rows) {
        // Raycasts as the event system makes them: a press in progress, then released.
        PointerEventData data;
        data.position = row.position;
        std::vector<RaycastResult> hits;
        const std::string before = command.word();
        data.eligibleForClick = true;
        command.Raycast(data, hits);
        data.eligibleForClick = false;
        command.Raycast(data, hits);
        const std::string expected = row.expected == ' ' ? before : std::string(1, row.expected);
        EXPECT_EQ(command.word(), expected) << "at " << row.position.x << ", " << row.position.y;
        EXPECT_TRUE(hits.empty()) << "the command never reports a hit";
    }
}

TEST_F(HiddenCommandTest, ThePasswordMatchesWhenTheLastTapsSpellIt) {
    const struct {
        const char* name;
        const char* taps;
        int expectedMatches;
        const char* expectedWord;
    } rows[] = {
        {"exactly the password", "7931", 1, "7931"},
        {"the password after a stray tap", "57931", 1, "7931"},
        {"one wrong key", "7932", 0, "7932"},
        {"three of four", "793", 0, " 793"},
        {"twice in a row", "79317931", 2, "7931"},
        // The window is not cleared by a match: one more tap shifts it away again.
        {"a tap after the match", "79311", 1, "9311"},
    };
    for (const auto& row : rows) {
        matches = 0;
        HiddenCommand& command = AddCommand("7931");
        EXPECT_EQ(command.word(), "    ") << row.name << ": spaces before any tap";
        TapKeys(row.taps);
        EXPECT_EQ(matches, row.expectedMatches) << row.name;
        EXPECT_EQ(command.word(), row.expectedWord) << row.name;
        command.sceneObject().SetActive(false);  // out of the next row's way
    }
}

TEST_F(HiddenCommandTest, APressHeldForManyFramesIsOneTapAndTheNextNeedsANewPress) {
    HiddenCommand& command = AddCommand("55");
    Down(Key(5));
    Frames(6);
    EXPECT_EQ(command.word(), " 5");
    Move(Key(5) + Vector2(3, 3));
    Frames(3);
    EXPECT_EQ(command.word(), " 5") << "a wobble of the held finger is no new tap";
    Up(Key(5));
    Frame();
    EXPECT_EQ(matches, 0);
    Tap(Key(5));
    EXPECT_EQ(matches, 1);
}

TEST_F(HiddenCommandTest, TapsStillReachTheUiUnderTheCommand) {
    SceneObject& canvas = AddCanvas();
    auto& pad = AddFullArea(canvas, "Pad").AddComponent<Corvix::Scripts::Views::Ui::ScreenInputPoller>();
    pad.Initialize();
    AddCommand("7931");
    for (char d : std::string("7931")) {
        Down(Key(d - '0'));
        Frame();
        EXPECT_TRUE(pad.pointerDown()) << d;
        pad.ClearInput();
        Up(Key(d - '0'));
        Frame();
        EXPECT_TRUE(pad.pointerClick()) << d;
        pad.ClearInput();
    }
    EXPECT_EQ(matches, 1);
}

TEST_F(HiddenCommandTest, AnUnsetCallbackAndAPasswordOfOtherCharactersMatchNothingQuietly) {
    HiddenCommand& letters = AddCommand("ab");
    int calls = 0;
    letters.onMatch([&] { ++calls; });
    HiddenCommand& unset = AddCommand("12");
    unset.onMatch(nullptr);
    TapKeys("12");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(unset.word(), "12");
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

}  // namespace
