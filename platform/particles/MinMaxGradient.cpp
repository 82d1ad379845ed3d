/*
 * Evaluates a varying colour setting. MinMaxGradient picks by mode and reads its gradients through
 * Gradient, which blends colour keys and alpha keys separately with the shared Blend template and
 * joins the results.
 */
#include "platform/particles/MinMaxGradient.h"

#include "platform/assets/TypeRegistry.h"

namespace platform {
namespace {

// The two Mix overloads let Blend serve both alpha numbers and colours.
float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}
Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}

// The blend of the keys around `time`: `read(key)` gives a key's value, `K` has `time`.
template <class K, class V, class Read>
V Blend(const std::vector<K>& keys, float time, V none, Read read) {
    // The caller chooses what a missing key list means: white for colours, 1 for alpha.
    if (keys.empty())
        return none;
    if (time <= keys.front().time)
        return read(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time < keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            // Alpha keys 1 at time 0 and 0 at time 1, read at 0.25, give t 0.25 and alpha 0.75.
            const float t = span > 0 ? (time - keys[i - 1].time) / span : 1.0f;
            return Mix(read(keys[i - 1]), read(keys[i]), t);
        }
    }
    return read(keys.back());
}

}  // namespace

void Gradient::RegisterFields(TypeBuilder<Gradient>& t) {
    t.Field("colorKeys", &Gradient::colorKeys).Field("alphaKeys", &Gradient::alphaKeys);
}

void MinMaxGradient::RegisterFields(TypeBuilder<MinMaxGradient>& t) {
    t.Field("mode", &MinMaxGradient::mode)
        .Field("color", &MinMaxGradient::color)
        .Field("colorMin", &MinMaxGradient::colorMin)
        .Field("colorMax", &MinMaxGradient::colorMax)
        .Field("gradient", &MinMaxGradient::gradient)
        .Field("gradientMin", &MinMaxGradient::gradientMin)
        .Field("gradientMax", &MinMaxGradient::gradientMax);
}

Color Gradient::Evaluate(float time) const {
    // The key's own alpha is replaced by 1, since the final alpha comes from the alpha keys, which
    // may sit at other times.
    const Color rgb = Blend(colorKeys, time, Color::white(), [](const GradientColorKey& k) {
        return Color(k.color.r, k.color.g, k.color.b, 1);
    });
    const float alpha = Blend(alphaKeys, time, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb.r, rgb.g, rgb.b, alpha};
}

Color MinMaxGradient::Evaluate(float time, float lerp) const {
    switch (mode) {
        case ParticleSystemGradientMode::Color:
            return color;
        case ParticleSystemGradientMode::TwoColors:
            // One lerp drives all the channels, so red and yellow at 0.5 give the orange (1, 0.5,
            // 0), never an unrelated mix.
            return Color::Lerp(colorMin, colorMax, lerp);
        case ParticleSystemGradientMode::Gradient:
            return gradient.Evaluate(time);
        case ParticleSystemGradientMode::TwoGradients:
            // Both gradients are read at the same time first, and the two colours are then mixed
            // by the random pick.
            return Color::Lerp(gradientMin.Evaluate(time), gradientMax.Evaluate(time), lerp);
    }
    return color;
}

}  // namespace platform
