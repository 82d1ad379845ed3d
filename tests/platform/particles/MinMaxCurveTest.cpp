// Reading curves and gradients: straight lines between keys, flat outside them, and the random
// pick between two constants, curves, colours or gradients.

#include <gtest/gtest.h>

#include "platform/particles/MinMaxCurve.h"
#include "platform/particles/MinMaxGradient.h"

using namespace platform;

namespace {

// Evaluates curves and gradients at chosen times and compares them with values worked out by hand.
// A plain Curve or Gradient is read by time alone; the MinMax forms also take a lerp from 0 to 1
// that places the result between a lower and an upper value. In the engine that second number is
// where randomness comes in, so fixing it here makes the results exact.
TEST(MinMaxCurveTest, CurvesAreStraightBetweenKeysAndFlatOutside) {
    const Curve rise({{0.2f, 1}, {0.6f, 3}, {1, 2}});
    struct Row {
        float time, expected;
    };
    // Time 0.4 lies halfway between the keys at 0.2 and 0.6, giving (1 + 3) / 2 = 2; 0.8 lies
    // halfway between 3 and 2, giving 2.5. Times before 0.2 or after 1 take the nearest key's
    // value.
    const Row rows[] = {
        {-1, 1}, {0, 1}, {0.2f, 1}, {0.4f, 2}, {0.6f, 3}, {0.8f, 2.5f}, {1, 2}, {5, 2},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(rise.Evaluate(row.time), row.expected, 1e-5f) << "at " << row.time;
    EXPECT_EQ(Curve().Evaluate(0.5f), 0.0f) << "no keys";
}

TEST(MinMaxCurveTest, EachModeReadsItsOwnValues) {
    const Curve up({{0, 0}, {1, 4}});
    const Curve flat({{0, 2}});
    MinMaxCurve twoCurves;
    twoCurves.mode = ParticleSystemCurveMode::TwoCurves;
    twoCurves.curveMin = flat;
    twoCurves.curve = up;
    twoCurves.curveMultiplier = 10;
    struct Row {
        const char* name;
        MinMaxCurve curve;
        float time, lerp, expected;
    };
    // The lerp of 0.9 in the constant and single-curve rows must have no effect. A quarter up from
    // 1 to 5 is 1 + 0.25 × 4 = 2, and the single curve reads 2 at time 0.5, times 0.5 gives 1.
    const Row rows[] = {
        {"constant", MinMaxCurve(3.0f), 0.7f, 0.9f, 3},
        {"two constants at the low end", MinMaxCurve(1.0f, 5.0f), 0.7f, 0, 1},
        {"two constants a quarter up", MinMaxCurve(1.0f, 5.0f), 0.7f, 0.25f, 2},
        {"curve times its multiplier", MinMaxCurve(0.5f, up), 0.5f, 0.9f, 1},
        {"two curves halfway: (2 + 2) / 2 × 10", twoCurves, 0.5f, 0.5f, 20},
        {"two curves at the upper one: 3 × 10", twoCurves, 0.75f, 1, 30},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(row.curve.Evaluate(row.time, row.lerp), row.expected, 1e-5f) << row.name;
}

TEST(MinMaxGradientTest, ColourAndAlphaKeysBlendApart) {
    Gradient g;
    g.colorKeys = {{Color(1, 0, 0), 0}, {Color(0, 0, 1), 1}};
    // An alpha key is written value first, then time: alpha 0 at time 0.5 and alpha 1 at time 1.
    // Time 0.75 is halfway between them, hence 0.5.
    g.alphaKeys = {{0, 0.5f}, {1, 1}};
    const Color at = g.Evaluate(0.25f);
    EXPECT_NEAR(at.r, 0.75f, 1e-5f);
    EXPECT_NEAR(at.b, 0.25f, 1e-5f);
    EXPECT_NEAR(at.a, 0.0f, 1e-5f) << "before the first alpha key";
    EXPECT_NEAR(g.Evaluate(0.75f).a, 0.5f, 1e-5f);
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::white()) << "no keys: opaque white";
}

TEST(MinMaxGradientTest, EachModeReadsItsOwnValues) {
    Gradient toWhite;
    toWhite.colorKeys = {{Color(0, 0, 0), 0}, {Color(1, 1, 1), 1}};
    Gradient red;
    red.colorKeys = {{Color(1, 0, 0), 0}};
    struct Row {
        const char* name;
        MinMaxGradient gradient;
        float time, lerp;
        Color expected;
    };
    // Both gradients are read at the same time before they are mixed: at 0.5 toWhite is mid grey
    // and red is (1, 0, 0), so halfway between them is (0.75, 0.25, 0.25). Neither has alpha keys,
    // so alpha stays 1.
    const Row rows[] = {
        {"colour", MinMaxGradient(Color(0.1f, 0.2f, 0.3f, 0.4f)), 0.5f, 0.5f, Color(0.1f, 0.2f, 0.3f, 0.4f)},
        {"two colours", MinMaxGradient(Color(0, 0, 0, 0), Color(1, 1, 1, 1)), 0.9f, 0.25f,
         Color(0.25f, 0.25f, 0.25f, 0.25f)},
        {"gradient", MinMaxGradient(toWhite), 0.5f, 0.9f, Color(0.5f, 0.5f, 0.5f, 1)},
        {"two gradients", MinMaxGradient(toWhite, red), 0.5f, 0.5f, Color(0.75f, 0.25f, 0.25f, 1)},
    };
    for (const Row& row : rows) {
        const Color c = row.gradient.Evaluate(row.time, row.lerp);
        EXPECT_NEAR(c.r, row.expected.r, 1e-5f) << row.name;
        EXPECT_NEAR(c.g, row.expected.g, 1e-5f) << row.name;
        EXPECT_NEAR(c.b, row.expected.b, 1e-5f) << row.name;
        EXPECT_NEAR(c.a, row.expected.a, 1e-5f) << row.name;
    }
}

}  // namespace
