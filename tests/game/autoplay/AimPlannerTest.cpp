// Where the finger aims: the middle of the next window, or, when the next two walls leave too
// little time between them, as far towards the following window as the current one safely allows.

#include "game/autoplay/AimPlanner.h"

#include <gtest/gtest.h>

namespace {

// The finger moves 0.6 of the motion a second (2 widths at 0.3); walls come at 4 m/s and pass the
// body within 0.5 m either side.
const AimSettings kSettings{4.0f, 0.6f, 0.5f, 0.25f};

WallAhead Wall(float z, float from, float to) {
    return WallAhead{z, true, MotionWindow{from, to}};
}

TEST(AimPlanner, AimsAtTheMiddleUnlessTheNextTwoWallsLeaveTooLittleTime) {
    const WallAhead noWindow{3.0f, false, {}};
    struct Row {
        const char* name;
        WallAhead next;
        bool hasAfter;
        WallAhead after;
        float expected;
    };
    // Walls 6 m apart leave (6 - 1) / 4 = 1.25 s between them; 0.2 to 0.8 takes 1 s: the middle.
    // 2 m apart leave 0.25 s: the aim leans to 0.8, kept 0.25 of the width (0.05) inside [0.1, 0.3].
    // 2 m apart with the next window at 0.75 already: 0.05 away takes 0.083 s, the middle will do.
    const Row rows[] = {
        {"last wall", Wall(3, 0.1f, 0.3f), false, {}, 0.2f},
        {"far apart", Wall(3, 0.1f, 0.3f), true, Wall(9, 0.7f, 0.9f), 0.2f},
        {"close, far windows: lean up", Wall(0.2f, 0.1f, 0.3f), true, Wall(2.2f, 0.7f, 0.9f), 0.25f},
        {"close, far windows: lean down", Wall(0.2f, 0.7f, 0.9f), true, Wall(2.2f, 0.1f, 0.3f), 0.75f},
        {"close, near windows", Wall(0.2f, 0.7f, 0.8f), true, Wall(2.2f, 0.7f, 0.9f), 0.75f},
        {"the one after has no window", Wall(0.2f, 0.1f, 0.3f), true, noWindow, 0.2f},
    };
    for (const Row& row : rows) {
        std::optional<float> aim = ChooseAim(&row.next, row.hasAfter ? &row.after : nullptr, kSettings);
        ASSERT_TRUE(aim.has_value()) << row.name;
        EXPECT_NEAR(*aim, row.expected, 1e-5f) << row.name;
    }
}

TEST(AimPlanner, NothingToAimAtWithoutAWindowAhead) {
    const WallAhead blocked{3.0f, false, {}};
    EXPECT_FALSE(ChooseAim(&blocked, nullptr, kSettings).has_value());
    EXPECT_FALSE(ChooseAim(nullptr, nullptr, kSettings).has_value());
}

}  // namespace
