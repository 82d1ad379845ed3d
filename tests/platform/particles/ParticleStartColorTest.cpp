// The four start-colour modes, read at the cycle's time of emission, and a new start colour
// taking effect for new particles only.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/particles/ParticleFixture.h"

using namespace platform;

namespace {

// Each burst test hands a start colour to a shared helper, which plays a system with two bursts
// and returns the birth colours in emission order. Indices 0 to 9 therefore belong to 0 s and 10
// to 19 to 0.5 s, and the gradient tests rely on that split. The last test calls Emit directly
// instead and changes the start colour between two calls.
class ParticleStartColorTest : public sgtest::ParticleTest {
protected:
    // A 1 s cycle with ten particles at 0 s and ten at 0.5 s; returns the particles' colours
    // in emission order (first burst, then second).
    std::vector<Color> EmitAtStartAndMiddle(const MinMaxGradient& startColor) {
        ParticleSystem& ps = AddSystem();
        // With a 1 s cycle, seconds equal the fraction of the cycle, so the burst at 0.5 s reads a
        // gradient at its midpoint.
        ps.main().duration = 1;
        ps.main().startColor = startColor;
        AddBurst(ps, 0, 10);
        AddBurst(ps, 0.5f, 10);
        ps.Play();
        Frames(5, 0.125f);  // the second burst fires in the frame that starts at 0.5 s
        std::vector<Color> out;
        for (int i = 0; i < ps.particleCount(); ++i)
            out.push_back(ps.particles()[i].startColor);
        return out;
    }
};

::testing::AssertionResult Near(Color expected, Color actual) {
    // Each channel, alpha included, must lie within 1e-4; a NaN channel fails, since its
    // comparison is false.
    if (std::fabs(expected.r - actual.r) < 1e-4f && std::fabs(expected.g - actual.g) < 1e-4f &&
        std::fabs(expected.b - actual.b) < 1e-4f && std::fabs(expected.a - actual.a) < 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

TEST_F(ParticleStartColorTest, AConstantColourColoursEveryParticle) {
    const std::vector<Color> colors = EmitAtStartAndMiddle(Color(1, 0.5f, 0, 0.25f));
    ASSERT_EQ(colors.size(), 20u);
    for (const Color& c : colors)
        EXPECT_TRUE(Near(Color(1, 0.5f, 0, 0.25f), c));
}

TEST_F(ParticleStartColorTest, TwoColoursPickEachParticleOnTheLineBetweenThem) {
    const std::vector<Color> colors =
        EmitAtStartAndMiddle(MinMaxGradient(Color(1, 0, 0, 1), Color(0, 0, 1, 0)));
    ASSERT_EQ(colors.size(), 20u);
    // The extremes start at the opposite ends of the range, so the first particle's blue replaces
    // them.
    float least = 1, most = 0;
    for (const Color& c : colors) {
        EXPECT_NEAR(c.r + c.b, 1.0f, 1e-5f) << c;  // r = 1 - t, b = t, a = 1 - t
        EXPECT_NEAR(c.a, c.r, 1e-5f) << c;
        EXPECT_EQ(c.g, 0.0f);
        least = std::min(least, c.b);
        most = std::max(most, c.b);
    }
    // A pick stuck at one value would fail at least one of these two bounds.
    EXPECT_LT(least, 0.3f) << "picks spread over the range";
    EXPECT_GT(most, 0.7f);
}

TEST_F(ParticleStartColorTest, AGradientIsReadAtTheCyclesTimeOfEmission) {
    Gradient g;
    g.colorKeys = {{Color(0, 0, 0), 0}, {Color(1, 1, 0), 1}};
    // Alpha falls while red and green rise, so halfway all three are 0.5.
    g.alphaKeys = {{1, 0}, {0, 1}};
    const std::vector<Color> colors = EmitAtStartAndMiddle(g);
    ASSERT_EQ(colors.size(), 20u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_TRUE(Near(Color(0, 0, 0, 1), colors[i])) << "at 0 s, particle " << i;
    for (std::size_t i = 10; i < 20; ++i)
        EXPECT_TRUE(Near(Color(0.5f, 0.5f, 0, 0.5f), colors[i])) << "at 0.5 s, particle " << i;
}

TEST_F(ParticleStartColorTest, TwoGradientsPickBetweenThemAtTheTimeOfEmission) {
    Gradient toRed, toBlue;
    // No alpha keys are set here, and the check at 0 s expects an alpha of 1 without them.
    toRed.colorKeys = {{Color(0, 0, 0), 0}, {Color(1, 0, 0), 1}};
    toBlue.colorKeys = {{Color(0, 0, 0), 0}, {Color(0, 0, 1), 1}};
    const std::vector<Color> colors = EmitAtStartAndMiddle(MinMaxGradient(toRed, toBlue));
    ASSERT_EQ(colors.size(), 20u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_TRUE(Near(Color(0, 0, 0, 1), colors[i])) << "both gradients are black at 0 s";
    // Only the second burst can show the pick: with pick t, red is 0.5 × (1 − t) and blue 0.5 × t.
    float least = 1, most = 0;
    for (std::size_t i = 10; i < 20; ++i) {
        // Between (0.5, 0, 0) and (0, 0, 0.5).
        EXPECT_NEAR(colors[i].r + colors[i].b, 0.5f, 1e-5f) << colors[i];
        least = std::min(least, colors[i].b);
        most = std::max(most, colors[i].b);
    }
    // At least two particles must have picked differently.
    EXPECT_LT(least, most);
}

TEST_F(ParticleStartColorTest, ANewStartColourColoursOnlyParticlesEmittedAfterIt) {
    ParticleSystem& ps = AddSystem();
    // Red and blue both have no green, so zero green marks an old particle whatever its pick.
    ps.main().startColor = MinMaxGradient(Color::red(), Color::blue());
    ps.Emit(3);
    ps.main().startColor = Color::green();
    ps.Emit(2);
    ASSERT_EQ(ps.particleCount(), 5);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ps.particles()[i].color.g, 0.0f) << "particle " << i << " keeps its colour";
    for (int i = 3; i < 5; ++i)
        EXPECT_TRUE(Near(Color::green(), ps.particles()[i].color)) << "particle " << i;
}

}  // namespace
