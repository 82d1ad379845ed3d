/*
 * Produces the random numbers, disc points and sphere points that a particle system draws. Seed
 * fills the four state words, Next advances them, and value turns its output into the float that
 * the shape helpers build on. Each draw changes the state, so the order of calls decides the
 * results.
 */
#include "platform/particles/ParticleRandom.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
// `k` must lie in 1..31, since a shift by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

// xoshiro128** seeded through splitmix64, like the engine's shared generator: small state and
// the same sequence on every platform.
void ParticleRandom::Seed(std::uint32_t seed) {
    std::uint64_t z = seed;
    for (auto& word : _s) {
        z += 0x9E3779B97F4A7C15ull;
        std::uint64_t x = z;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        word = static_cast<std::uint32_t>(x ^ (x >> 31));
    }
}

std::uint32_t ParticleRandom::Next() {
    const std::uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    // Taken before _s[1] is overwritten below.
    const std::uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

float ParticleRandom::value() {
    // 24 bits fit a float exactly, and dividing by the largest of them makes 1 reachable.
    return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
}

Vector2 ParticleRandom::insideUnitCircle() {
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    // The square root spreads points evenly over the area: a draw of 0.25 gives radius 0.5.
    const float r = std::sqrt(value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

Vector3 ParticleRandom::onUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    // Keeps rounding from handing sqrt a negative number.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 ParticleRandom::insideUnitSphere() {
    return onUnitSphere() * std::cbrt(value());
}

}  // namespace platform
