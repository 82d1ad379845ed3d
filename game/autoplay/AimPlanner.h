#pragma once
// Where the bot's finger should take the motion time now, from the wall passing or coming next
// and the one after it. Normally the middle of the next wall's window; when the time the finger
// needs to get from that window to the following wall's is more than the walls leave between
// them, the aim leans towards the following window while staying well inside the current one.

#include <optional>

#include "game/autoplay/WindowFinder.h"

struct WallAhead {
    float z = 0;  // the wall's depth now, metres (the character stands at 0)
    bool hasWindow = false;
    MotionWindow window;
};

struct AimSettings {
    float wallSpeed = 4;        // metres per second towards the character
    float motionPerSecond = 0;  // the finger's top speed in motion time per second
    float passingDepth = 0.5f;  // a wall within this depth either side is passing the body
    // Share of the current window's width kept clear on each side when leaning.
    float leanMargin = 0.25f;
};

// Empty when there is nothing to aim at (no wall, or the next wall has no window).
std::optional<float> ChooseAim(const WallAhead* next, const WallAhead* after, const AimSettings& settings);
