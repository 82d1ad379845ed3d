/*
 * Picks a motion time from at most two walls by comparing the finger's travel time with the gap
 * between them; it keeps no state between calls.
 */
#include "game/autoplay/AimPlanner.h"

#include <algorithm>
#include <cmath>

std::optional<float> ChooseAim(const WallAhead* next, const WallAhead* after, const AimSettings& settings) {
    if (!next || !next->hasWindow)
        return std::nullopt;
    const float aim = next->window.aim();
    // Both speeds are divisors below, so zero, negative or NaN values fall back to the plain aim.
    if (!after || !after->hasWindow || !(settings.wallSpeed > 0) || !(settings.motionPerSecond > 0))
        return aim;
    // From the moment the next wall has cleared the body to the moment the one after reaches it.
    const float clears = (next->z + settings.passingDepth) / settings.wallSpeed;
    // With walls at 2 and 6, depth 0.5 and speed 4, the first clears at 0.625 s and the second
    // arrives at 1.375 s, leaving 0.75 s.
    const float reaches = (after->z - settings.passingDepth) / settings.wallSpeed;
    const float between = std::max(reaches - clears, 0.0f);
    const float travel = std::fabs(after->window.aim() - aim) / settings.motionPerSecond;
    if (travel <= between)
        return aim;
    const float margin = next->window.width() * settings.leanMargin;
    // A window of 0.2 to 0.6 with a margin share of 0.25 allows 0.3 to 0.5, so a following aim of
    // 0.8 gives 0.5. The share must not exceed 0.5, or the clamp bounds would cross.
    return std::clamp(after->window.aim(), next->window.from + margin, next->window.to - margin);
}
