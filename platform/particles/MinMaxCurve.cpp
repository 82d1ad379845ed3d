/*
 * Evaluates a varying number setting: MinMaxCurve picks by mode and reads its curves through
 * Curve, which interpolates between keys.
 */
#include "platform/particles/MinMaxCurve.h"

#include "platform/assets/TypeRegistry.h"

namespace platform {

void MinMaxCurve::RegisterFields(TypeBuilder<MinMaxCurve>& t) {
    t.Field("mode", &MinMaxCurve::mode)
        .Field("constant", &MinMaxCurve::constant)
        .Field("constantMin", &MinMaxCurve::constantMin)
        .Field("constantMax", &MinMaxCurve::constantMax)
        .Field("curve", &MinMaxCurve::curve)
        .Field("curveMin", &MinMaxCurve::curveMin)
        .Field("curveMultiplier", &MinMaxCurve::curveMultiplier);
}

float Curve::Evaluate(float time) const {
    if (keys.empty())
        return 0;
    if (time <= keys.front().time)
        return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const CurveKey& b = keys[i];
        // Strictly less, so where two later keys share a time the last one wins, which makes a
        // step.
        if (time < b.time) {
            const CurveKey& a = keys[i - 1];
            const float span = b.time - a.time;
            // Keys (0, 1) and (1, 0) read at 0.25 give 1 + (0 - 1) * 0.25 = 0.75.
            return span > 0 ? a.value + (b.value - a.value) * ((time - a.time) / span) : b.value;
        }
    }
    return keys.back().value;
}

float MinMaxCurve::Evaluate(float time, float lerp) const {
    switch (mode) {
        case ParticleSystemCurveMode::Constant:
            return constant;
        case ParticleSystemCurveMode::TwoConstants:
            return constantMin + (constantMax - constantMin) * lerp;
        case ParticleSystemCurveMode::Curve:
            return curve.Evaluate(time) * curveMultiplier;
        case ParticleSystemCurveMode::TwoCurves: {
            // The multiplier applies to the curve modes only. Curves reading 1 and 3 with lerp 0.5
            // and multiplier 2 give 2 * 2 = 4.
            const float lo = curveMin.Evaluate(time), hi = curve.Evaluate(time);
            return (lo + (hi - lo) * lerp) * curveMultiplier;
        }
    }
    return constant;
}

}  // namespace platform
