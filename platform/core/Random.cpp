/*
 * Draws every random value from one shared state, so each draw, whatever its type, shifts the
 * sequence for later callers. Repeating a run needs the same seed and the same order of calls.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace platform {
namespace {
// xoshiro128** seeded through splitmix: small state, good quality, identical on every platform.
struct State {
    // Four zero words would yield zeros forever, so the state starts non-zero and must not be set
    // to all zeros.
    std::uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};
};
State& S() {
    static State state;
    return state;
}
std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
std::uint32_t Next() {
    std::uint32_t* s = S().s;
    std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}
}  // namespace

void Random::InitState(std::uint32_t seed) {
    std::uint64_t z = seed;
    for (auto& word : S().s) {
        z += 0x9E3779B97F4A7C15ull;
        std::uint64_t x = z;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        word = static_cast<std::uint32_t>(x ^ (x >> 31));
    }
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps the draw uniform.
    std::uint64_t limit = (0x100000000ull / span) * span;
    // For a span of 6, limit is 4294967292: the top four of the 2^32 possible draws are repeated,
    // as they would favour the low remainders.
    std::uint64_t r;
    do {
        r = Next();
    } while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector3 Random::onUnitSphere() {
    // A uniform height and a uniform angle spread points evenly over the surface of a sphere.
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 Random::insideUnitSphere() {
    // Volume grows with the cube of the radius, so the cube root keeps points from crowding the
    // centre.
    return onUnitSphere() * std::cbrt(value());
}

std::uint64_t Random::NextBits64() {
    return (static_cast<std::uint64_t>(Next()) << 32) | Next();
}

}  // namespace platform
