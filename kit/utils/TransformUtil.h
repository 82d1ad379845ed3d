#pragma once
// Transform helpers of the game (global namespace).

#include "platform/core/MathTypes.h"
#include "platform/core/Transform.h"

class TransformUtil {
public:
    TransformUtil() = delete;

    // World position <- p + (to - p) * clamp01(normalizedValue), p the current world position.
    // Called every frame with a rising value it eases towards `to`; 1 or more lands exactly on it.
    static void LerpPosition(platform::Transform& self, platform::Vector3 to, float normalizedValue);
};
