#pragma once
// One live particle, as the system simulates it and the renderer draws it. Positions and
// velocities are in world space, or in the system's local space when it simulates locally.

#include "platform/core/MathTypes.h"

namespace platform {

struct Particle {
    Vector3 position;
    Vector3 velocity;  // metres per second, before the speed-over-lifetime factor
    float startLifetime = 0;
    float remainingLifetime = 0;  // seconds; the particle dies when it reaches 0
    float startSize = 0;
    float size = 0;      // metres: start size times size over lifetime
    float rotation = 0;  // degrees about the view axis, within one turn of 0 once spinning
    Color startColor;
    Color color;  // start colour times colour over lifetime
    // 0..1, fixed at birth: picks between the two constants, curves or gradients of an
    // over-lifetime setting, so one particle keeps one pick all its life.
    float randomValue = 0;

    // 0 at birth, 1 at death.
    float normalizedAge() const {
        return startLifetime > 0 ? 1.0f - remainingLifetime / startLifetime : 1.0f;
    }
};

}  // namespace platform
