#pragma once
// Number settings of a particle system that may vary: a constant, a random pick between two
// constants, a curve, or a random pick between two curves. Curves are read at a normalised
// time (0..1 of the system's duration for start values, of the particle's lifetime for
// over-lifetime values); `lerp` (0..1) is the random pick, drawn by the caller so that every
// random number of a system comes from its own generator.
//
// In files a MinMaxCurve is a number (a constant) or a group of its fields; a curve is a list
// of [time, value] rows in rising time:
//   2.5
//   { "mode": "TwoConstants", "constantMin": 1, "constantMax": 2 }
//   { "mode": "Curve", "curve": [[0, 1], [1, 0]], "curveMultiplier": 2 }

#include <type_traits>
#include <vector>

namespace platform {

template <class T>
class TypeBuilder;
template <class M>
struct UsesValueCodec;

struct CurveKey {
    float time = 0;
    float value = 0;
};

// Keys in rising time, joined by straight lines; flat before the first key and after the last.
// A curve without keys reads 0.
struct Curve {
    std::vector<CurveKey> keys;

    Curve() = default;
    Curve(std::vector<CurveKey> k) : keys(std::move(k)) {}
    float Evaluate(float time) const;
};

enum class ParticleSystemCurveMode { Constant, Curve, TwoCurves, TwoConstants };

struct MinMaxCurve {
    ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
    float constant = 0;
    float constantMin = 0;
    float constantMax = 0;
    Curve curve;     // the curve of Curve mode, and the upper one of TwoCurves
    Curve curveMin;  // the lower one of TwoCurves
    float curveMultiplier = 1;

    MinMaxCurve() = default;
    MinMaxCurve(float value) : constant(value) {}
    MinMaxCurve(float min, float max)
        : mode(ParticleSystemCurveMode::TwoConstants), constantMin(min), constantMax(max) {}
    MinMaxCurve(float multiplier, Curve c)
        : mode(ParticleSystemCurveMode::Curve), curve(std::move(c)), curveMultiplier(multiplier) {}

    float Evaluate(float time, float lerp) const;

    static void RegisterFields(TypeBuilder<MinMaxCurve>& t);
};

template <>
struct UsesValueCodec<Curve> : std::true_type {};
template <>
struct UsesValueCodec<MinMaxCurve> : std::true_type {};

}  // namespace platform
