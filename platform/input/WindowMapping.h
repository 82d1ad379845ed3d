#pragma once
// From a point in the window (SDL's points: origin top-left, y down) to screen pixels of the
// render target (origin bottom-left, y up). The host draws the target into the window scaled
// to fit with its aspect kept and centred (black bars on the long side), so the mapping undoes
// that fit; points on the bars map outside the screen.

#include "platform/core/MathTypes.h"

namespace platform {

inline Vector2 WindowToScreen(Vector2 windowPoint, Vector2 windowSize, Vector2 screenSize) {
    if (windowSize.x <= 0 || windowSize.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0)
        return windowPoint;
    const float sx = windowSize.x / screenSize.x, sy = windowSize.y / screenSize.y;
    const float scale = sx < sy ? sx : sy;
    const float left = (windowSize.x - screenSize.x * scale) * 0.5f;
    const float top = (windowSize.y - screenSize.y * scale) * 0.5f;
    return {(windowPoint.x - left) / scale, screenSize.y - (windowPoint.y - top) / scale};
}

}  // namespace platform
