// Window points to screen pixels through the host's letterboxed fit (hand-worked rows).

#include <gtest/gtest.h>

#include "platform/input/WindowMapping.h"

namespace {

using platform::Vector2;

TEST(WindowMapping, UndoesTheCentredFitAndFlipsTheVerticalAxis) {
    const struct {
        const char* name;
        Vector2 window, windowSize, screenSize, expected;
    } rows[] = {
        // Same size: only the flip (y down from the top -> y up from the bottom).
        {"same size, top-left", {0, 0}, {400, 800}, {400, 800}, {0, 800}},
        {"same size, bottom-right", {400, 800}, {400, 800}, {400, 800}, {400, 0}},
        // Half size: scale 0.5, every window point is two screen pixels.
        {"half size", {100, 300}, {200, 400}, {400, 800}, {200, 200}},
        // A wide window: 1000 x 800 shows a 400 x 800 screen at scale 1 between 300-pixel bars.
        {"wide window, left edge of the picture", {300, 0}, {1000, 800}, {400, 800}, {0, 800}},
        {"wide window, on the left bar", {100, 400}, {1000, 800}, {400, 800}, {-200, 400}},
        // A tall window: 400 x 1000 shows it at scale 1 between 100-pixel bars top and bottom.
        {"tall window, below the picture", {200, 950}, {400, 1000}, {400, 800}, {200, -50}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(platform::WindowToScreen(row.window, row.windowSize, row.screenSize), row.expected)
            << row.name;
}

}  // namespace
