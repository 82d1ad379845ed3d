// Spin: a particle's rotation grows by its angular velocity (degrees per second) as it ages,
// from its start rotation, and stays within one turn of 0.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/particles/ParticleFixture.h"

using namespace platform;

namespace {

class ParticleSpinTest : public sgtest::ParticleTest {};

TEST_F(ParticleSpinTest, RotationAfterSomeSecondsOfAKnownSpin) {
    struct Row {
        const char* name;
        bool enabled;
        MinMaxCurve angularVelocity;
        float seconds;   // in steps of 1/8 s
        float expected;  // degrees, from a start rotation of 30
    };
    const Row rows[] = {
        {"steady spin", true, 90.0f, 0.5f, 75.0f},        // 30 + 90 × 0.5
        {"the other way", true, -180.0f, 1.0f, -150.0f},  // 30 − 180
        {"past one turn", true, 400.0f, 1.0f, 70.0f},     // 430 less a turn
        {"switched off", false, 90.0f, 1.0f, 30.0f},
    };
    for (const Row& row : rows) {
        ParticleSystem& ps = AddSystem(row.name);
        ps.main().startRotation = 30.0f;
        ps.rotationOverLifetime().enabled = row.enabled;
        ps.rotationOverLifetime().angularVelocity = row.angularVelocity;
        ps.Emit(1);
        ASSERT_EQ(ps.particleCount(), 1) << row.name;
        EXPECT_FLOAT_EQ(ps.particles()[0].rotation, 30.0f) << row.name << ": at birth";
        for (float t = 0; t < row.seconds; t += 0.125f)
            ps.Simulate(0.125f);
        EXPECT_NEAR(ps.particles()[0].rotation, row.expected, 1e-3f) << row.name;
    }
}

TEST_F(ParticleSpinTest, TwoConstantsGiveEachParticleItsOwnSteadySpin) {
    ParticleSystem& ps = AddSystem();
    ps.rotationOverLifetime().enabled = true;
    ps.rotationOverLifetime().angularVelocity = MinMaxCurve(-200.0f, 200.0f);
    ps.Emit(40);
    ps.Simulate(0.25f);
    std::vector<float> quarter;
    for (int i = 0; i < ps.particleCount(); ++i)
        quarter.push_back(ps.particles()[i].rotation);
    ps.Simulate(0.25f);
    int clockwise = 0, anticlockwise = 0;
    for (int i = 0; i < ps.particleCount(); ++i) {
        const float q = quarter[static_cast<std::size_t>(i)];
        EXPECT_LE(std::fabs(q), 50.0f) << "particle " << i << ": at most 200 degrees a second";
        EXPECT_NEAR(ps.particles()[i].rotation, 2 * q, 1e-3f) << "particle " << i << ": same spin all along";
        (q < 0 ? clockwise : anticlockwise) += 1;
    }
    EXPECT_GT(clockwise, 5);
    EXPECT_GT(anticlockwise, 5);
}

TEST_F(ParticleSpinTest, ACurveIsReadAtTheParticlesAge) {
    // 360 degrees a second at birth, slowing to 0 at death (1 s): after half a second the
    // particle has turned 360 × (0.5 − 0.5² / 2) = 135 degrees, give or take one small step.
    ParticleSystem& ps = AddSystem();
    ps.main().startLifetime = 1.0f;
    ps.rotationOverLifetime().enabled = true;
    ps.rotationOverLifetime().angularVelocity = MinMaxCurve(360.0f, Curve({{0, 1}, {1, 0}}));
    ps.Emit(1);
    for (int i = 0; i < 16; ++i)
        ps.Simulate(1.0f / 32.0f);
    EXPECT_NEAR(ps.particles()[0].rotation, 135.0f, 360.0f / 32.0f);
}

}  // namespace
