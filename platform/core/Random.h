#pragma once
// The shared, seedable random generator of the engine. Same seed, same sequence.

#include <cstdint>

#include "platform/core/MathTypes.h"

namespace platform {

class Random {
public:
    static void InitState(std::uint32_t seed);
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float value();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static std::uint64_t NextBits64();
};

}  // namespace platform
