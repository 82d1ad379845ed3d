// A seeded run gives the same particles twice; the seed comes from the system or, by default,
// from the engine's shared generator.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Random.h"
#include "tests/platform/particles/ParticleFixture.h"

using namespace platform;

namespace {

// Runs systems whose settings draw random numbers and compares copies of their particles value by
// value. AddRandomSystem configures each system alike, so between two runs of equal length only
// the random sequence can make a difference. The systems start with a fixed seed from AddSystem; a
// test sets its own seed, or turns automatic seeding on, before Play.
class ParticleRandomTest : public sgtest::ParticleTest {
protected:
    // Every setting that draws random numbers draws them here.
    ParticleSystem& AddRandomSystem(const std::string& name) {
        ParticleSystem& ps = AddSystem(name);
        ps.main().startLifetime = MinMaxCurve(0.5f, 2.0f);
        ps.main().startSpeed = MinMaxCurve(1.0f, 3.0f);
        ps.main().startSize = MinMaxCurve(0.1f, 0.4f);
        ps.main().startRotation = MinMaxCurve(0.0f, 180.0f);
        ps.main().startColor = MinMaxGradient(Color::red(), Color::blue());
        ps.main().gravityModifier = 0.5f;
        ps.rotationOverLifetime().enabled = true;
        ps.rotationOverLifetime().angularVelocity = MinMaxCurve(-90.0f, 90.0f);
        ps.shape().enabled = true;
        ps.shape().shapeType = ParticleSystemShapeType::Sphere;
        ps.emission().rateOverTime = MinMaxCurve(20.0f, 40.0f);
        // AddBurst takes a plain number, so the burst is added with a count of 0, which the next
        // line replaces with a range.
        AddBurst(ps, 0, 0);
        ps.emission().bursts[0].count = MinMaxCurve(5.0f, 15.0f);
        return ps;
    }
    // A copy, because the system's own buffer changes with further frames and is emptied by a stop
    // that clears.
    static std::vector<Particle> Snapshot(const ParticleSystem& ps) {
        return std::vector<Particle>(ps.particles(), ps.particles() + ps.particleCount());
    }
    // Particles are compared index by index, so their order counts too. Sizes, rotations and
    // remaining lifetimes must match without tolerance.
    static bool Same(const std::vector<Particle>& a, const std::vector<Particle>& b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!(a[i].position == b[i].position) || !(a[i].velocity == b[i].velocity) ||
                a[i].remainingLifetime != b[i].remainingLifetime || a[i].size != b[i].size ||
                a[i].rotation != b[i].rotation || !(a[i].color == b[i].color))
                return false;
        return true;
    }
};

TEST_F(ParticleRandomTest, TheSameSeedGivesTheSameParticles) {
    ParticleSystem& a = AddRandomSystem("A");
    ParticleSystem& b = AddRandomSystem("B");
    a.randomSeed(42);
    b.randomSeed(42);
    a.Play();
    b.Play();
    Frames(30);
    // Two empty snapshots would also count as the same; this makes sure there is something to
    // compare.
    ASSERT_GT(a.particleCount(), 10);
    EXPECT_TRUE(Same(Snapshot(a), Snapshot(b)));
}

TEST_F(ParticleRandomTest, AnotherSeedGivesOtherParticles) {
    ParticleSystem& a = AddRandomSystem("A");
    ParticleSystem& b = AddRandomSystem("B");
    a.randomSeed(42);
    b.randomSeed(43);
    a.Play();
    b.Play();
    Frames(30);
    EXPECT_FALSE(Same(Snapshot(a), Snapshot(b)));
}

TEST_F(ParticleRandomTest, AFixedSeedRepeatsEveryPlay) {
    ParticleSystem& ps = AddRandomSystem("A");
    ps.randomSeed(7);
    ps.Play();
    Frames(20);
    const std::vector<Particle> first = Snapshot(ps);
    // Lifetimes reach 2 s, so without clearing, particles of the first play would turn up in the
    // second snapshot.
    ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    ps.Play();
    Frames(20);
    EXPECT_TRUE(Same(first, Snapshot(ps)));
}

TEST_F(ParticleRandomTest, AutoSeedsFollowTheEnginesSeed) {
    auto run = [this](std::uint32_t engineSeed) {
        // Seeded before the system is made and played, so an automatic seed drawn from the shared
        // generator follows from engineSeed. Each run uses a new system and clears it at the end.
        Random::InitState(engineSeed);
        ParticleSystem& ps = AddRandomSystem("Auto");
        ps.useAutoRandomSeed(true);
        ps.Play();
        Frames(20);
        std::vector<Particle> out = Snapshot(ps);
        ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        return out;
    };
    const std::vector<Particle> first = run(5);
    EXPECT_TRUE(Same(first, run(5)));
    EXPECT_FALSE(Same(first, run(6)));
}

TEST_F(ParticleRandomTest, ASystemsSequenceDoesNotDependOnOtherSystems) {
    ParticleSystem& alone = AddRandomSystem("Alone");
    alone.randomSeed(9);
    alone.Play();
    Frames(10);
    const std::vector<Particle> expected = Snapshot(alone);
    alone.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);

    // The noisy system is played first and steps through the same frames. If the two shared one
    // generator, its draws would shift the sequence of the other.
    ParticleSystem& noisy = AddRandomSystem("Noisy");
    noisy.randomSeed(1);
    ParticleSystem& again = AddRandomSystem("Again");
    again.randomSeed(9);
    noisy.Play();
    again.Play();
    Frames(10);
    EXPECT_TRUE(Same(expected, Snapshot(again)));
}

}  // namespace
