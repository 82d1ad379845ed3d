#pragma once
// A particle system's own random generator. Each system draws from its own sequence so that
// what one system emits does not depend on how many numbers another drew first; the seed
// comes from the system's settings or from the engine's shared generator (seeded from the
// command line), so a seeded run emits the same particles every time.

#include <cstdint>

#include "platform/core/MathTypes.h"

namespace platform {

class ParticleRandom {
public:
    explicit ParticleRandom(std::uint32_t seed = 0) { Seed(seed); }

    void Seed(std::uint32_t seed);
    // [0, 1].
    float value();
    // [min, max].
    float Range(float min, float max) { return min + (max - min) * value(); }
    // A point of the unit disc in the xy plane.
    Vector2 insideUnitCircle();
    Vector3 onUnitSphere();
    Vector3 insideUnitSphere();

private:
    std::uint32_t Next();
    std::uint32_t _s[4] = {};
};

}  // namespace platform
