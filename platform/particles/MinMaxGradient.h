#pragma once
// Colour settings of a particle system that may vary: a constant colour, a random pick between
// two colours, a gradient, or a random pick between two gradients. Read like MinMaxCurve: at a
// normalised time, with the random pick `lerp` (0..1) drawn by the caller.
//
// In files a MinMaxGradient is a colour (a constant) or a group of its fields; a gradient has
// colour keys as [time, r, g, b] rows and alpha keys as [time, alpha] rows, in rising time:
//   [1, 0.5, 0, 1]
//   { "mode": "TwoColors", "colorMin": [1, 0, 0, 1], "colorMax": [1, 1, 0, 1] }
//   { "mode": "Gradient", "gradient": { "colorKeys": [[0, 1, 1, 1]], "alphaKeys": [[0, 1], [1, 0]] } }

#include <type_traits>
#include <vector>

#include "platform/core/MathTypes.h"

namespace platform {

template <class T>
class TypeBuilder;
template <class M>
struct UsesValueCodec;

struct GradientColorKey {
    Color color = Color::white();  // its alpha is not used: alpha has keys of its own
    float time = 0;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

// Colour keys and alpha keys, each in rising time and blended linearly, flat outside their
// first and last key. Without colour keys it reads white; without alpha keys, opaque.
struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;

    Color Evaluate(float time) const;

    static void RegisterFields(TypeBuilder<Gradient>& t);
};

enum class ParticleSystemGradientMode { Color, Gradient, TwoColors, TwoGradients };

struct MinMaxGradient {
    ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
    Color color = Color::white();
    Color colorMin = Color::white();
    Color colorMax = Color::white();
    Gradient gradient;     // the gradient of Gradient mode
    Gradient gradientMin;  // the two of TwoGradients
    Gradient gradientMax;

    MinMaxGradient() = default;
    MinMaxGradient(Color c) : color(c) {}
    MinMaxGradient(Color min, Color max)
        : mode(ParticleSystemGradientMode::TwoColors), colorMin(min), colorMax(max) {}
    MinMaxGradient(Gradient g) : mode(ParticleSystemGradientMode::Gradient), gradient(std::move(g)) {}
    MinMaxGradient(Gradient min, Gradient max)
        : mode(ParticleSystemGradientMode::TwoGradients),
          gradientMin(std::move(min)),
          gradientMax(std::move(max)) {}

    Color Evaluate(float time, float lerp) const;

    static void RegisterFields(TypeBuilder<MinMaxGradient>& t);
};

template <>
struct UsesValueCodec<std::vector<GradientColorKey>> : std::true_type {};
template <>
struct UsesValueCodec<std::vector<GradientAlphaKey>> : std::true_type {};
template <>
struct UsesValueCodec<MinMaxGradient> : std::true_type {};

}  // namespace platform
