// Emission: how many particles a rate and bursts give over a span of frames, counted by hand
// from the settings, and the buffer's limit.

#include <gtest/gtest.h>

#include "tests/platform/particles/ParticleFixture.h"

using namespace platform;

namespace {

// Plays particle systems for a fixed number of frames of fixed length and compares the live count
// with one worked out by hand. A test sets up the emission and main settings, calls Play, steps
// the frames and reads particleCount(). That count equals the number emitted only while no
// particle has died, so the tests about lifetime set it themselves. Most frame lengths are binary
// fractions such as 0.125, which add up without rounding and put bursts exactly on frame edges.
class ParticleEmissionTest : public sgtest::ParticleTest {};

struct RateRow {
    const char* name;
    float rate;
    float frameSeconds;
    int frames;
    int expected;
    // Allowed difference from the expected count; 1/60 s has no exact binary form, so the sum of
    // 60 such frames may fall just short of the tenth particle.
    int tolerance;
};

// At 2.5 per second a frame of 0.25 s is worth 0.625 of a particle. Eight frames make 5 only if
// the remainder is kept from frame to frame; dropping it each time would give 0.
TEST_F(ParticleEmissionTest, TheRateEmitsRateTimesTime) {
    const RateRow rows[] = {
        {"8/s for 1 s in eighths", 8, 0.125f, 8, 8, 0},
        {"30/s for 0.5 s in tenths", 30, 0.1f, 5, 15, 0},
        {"10/s for 1 s at 60 fps", 10, 1.0f / 60.0f, 60, 10, 1},
        {"2.5/s for 2 s: fractions carry over", 2.5f, 0.25f, 8, 5, 0},
        {"0/s", 0, 0.125f, 8, 0, 0},
    };
    for (const RateRow& row : rows) {
        ParticleSystem& ps = AddSystem(row.name);
        ps.emission().rateOverTime = row.rate;
        ps.Play();
        Frames(row.frames, row.frameSeconds);
        EXPECT_NEAR(ps.particleCount(), row.expected, row.tolerance) << row.name;
        // Stops this row's system, which would otherwise go on emitting during the frames of the
        // later rows.
        ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    }
}

// The 0.5 s before Play must not be made up for: 8 per second over the 0.5 s after it gives 4, not
// 8.
TEST_F(ParticleEmissionTest, TheRateOnlyCountsFramesAfterPlay) {
    ParticleSystem& ps = AddSystem();
    ps.emission().rateOverTime = 8.0f;
    Frames(4, 0.125f);
    EXPECT_EQ(ps.particleCount(), 0);
    ps.Play();
    Frames(4, 0.125f);
    EXPECT_EQ(ps.particleCount(), 4);
}

struct BurstRow {
    const char* name;
    float time;
    float count;
    // How often the burst repeats within one cycle of the system; 0 repeats it until the cycle
    // ends.
    int cycles;
    float interval;
    float duration;
    bool loop;
    float frameSeconds;
    int frames;
    int expected;
};

// The span played includes its start but not its end. Over 1 s, a burst every 0.25 s fires at 0,
// 0.25, 0.5 and 0.75, so 4 × 2 = 8; the one at 1 s belongs to the next frame. In the same way a
// looping 0.5 s cycle fires at 0 and 0.5, giving 2 × 5 = 10.
TEST_F(ParticleEmissionTest, BurstsFireOncePerOccurrence) {
    const BurstRow rows[] = {
        {"one burst at 0, first frame", 0, 25, 1, 0.01f, 10, true, 0.125f, 1, 25},
        {"burst at 0.5 not reached after 0.375 s", 0.5f, 10, 1, 0.01f, 10, true, 0.125f, 3, 0},
        {"burst at 0.5 reached after 0.625 s", 0.5f, 10, 1, 0.01f, 10, true, 0.125f, 5, 10},
        {"3 cycles every 0.25 s", 0, 4, 3, 0.25f, 10, true, 0.125f, 8, 12},
        {"endless cycles every 0.25 s within one 1 s cycle", 0, 2, 0, 0.25f, 1, true, 0.125f, 8, 8},
        {"four occurrences inside one frame", 0, 1, 0, 0.0625f, 10, true, 0.25f, 1, 4},
        {"a looping 0.5 s cycle fires again at 0.5 s", 0, 5, 1, 0.01f, 0.5f, true, 0.125f, 8, 10},
        {"a non-looping cycle fires once", 0, 5, 1, 0.01f, 0.5f, false, 0.125f, 8, 5},
        {"a burst after the end of the cycle never fires", 0.75f, 5, 1, 0.01f, 0.5f, false, 0.125f, 8, 0},
    };
    for (const BurstRow& row : rows) {
        ParticleSystem& ps = AddSystem(row.name);
        ps.main().duration = row.duration;
        ps.main().loop = row.loop;
        AddBurst(ps, row.time, row.count, row.cycles, row.interval);
        ps.Play();
        Frames(row.frames, row.frameSeconds);
        EXPECT_EQ(ps.particleCount(), row.expected) << row.name;
        ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    }
}

TEST_F(ParticleEmissionTest, ABurstsCountCanBeARandomRangeAndItsProbabilityCanSkipIt) {
    ParticleSystem& ranged = AddSystem("ranged");
    AddBurst(ranged, 0, 0, 0, 0.03125f);
    // Replaces the count of 0 given to AddBurst. With 0.25 / 0.03125 = 8 occurrences the total
    // lies between 8 × 2 = 16 and 8 × 6 = 48.
    ranged.emission().bursts[0].count = MinMaxCurve(2.0f, 6.0f);
    ranged.Play();
    Frame(0.25f);  // eight occurrences, each 2..6
    EXPECT_GE(ranged.particleCount(), 16);
    EXPECT_LE(ranged.particleCount(), 48);
    EXPECT_NE(ranged.particleCount(), 16) << "every occurrence drew the least count";
    EXPECT_NE(ranged.particleCount(), 48) << "every occurrence drew the most";

    ParticleSystem& never = AddSystem("never");
    AddBurst(never, 0, 10);
    never.emission().bursts[0].probability = 0;
    never.Play();
    Frames(2, 0.125f);
    EXPECT_EQ(never.particleCount(), 0);
}

TEST_F(ParticleEmissionTest, RateAndBurstsAddUp) {
    ParticleSystem& ps = AddSystem();
    ps.emission().rateOverTime = 8.0f;
    AddBurst(ps, 0.25f, 10);
    ps.Play();
    Frames(4, 0.125f);  // 4 from the rate, 10 from the burst at 0.25 s
    EXPECT_EQ(ps.particleCount(), 14);
}

// The enabled flag silences both the rate and the bursts, while Emit adds its particles directly
// and without waiting for a frame.
TEST_F(ParticleEmissionTest, DisabledEmissionEmitsNothingButEmitStillDoes) {
    ParticleSystem& ps = AddSystem();
    ps.emission().rateOverTime = 8.0f;
    AddBurst(ps, 0, 10);
    ps.emission().enabled = false;
    ps.Play();
    Frames(4, 0.125f);
    EXPECT_EQ(ps.particleCount(), 0);
    ps.Emit(3);
    EXPECT_EQ(ps.particleCount(), 3);
}

// The 15 particles that do not fit are dropped, not kept for later: the count falls to 0 once the
// first ten die, although there is room again.
TEST_F(ParticleEmissionTest, MaxParticlesCapsTheLiveCountAndRoomIsReusedWhenParticlesDie) {
    ParticleSystem& ps = AddSystem();
    ps.main().maxParticles = 10;
    ps.main().startLifetime = 0.25f;
    ps.main().duration = 0.5f;
    AddBurst(ps, 0, 25);
    ps.Play();
    Frame(0.125f);
    EXPECT_EQ(ps.particleCount(), 10);
    EXPECT_EQ(ps.capacity(), 10);
    Frames(2, 0.125f);  // the first ten die at 0.25 s
    EXPECT_EQ(ps.particleCount(), 0);
    Frames(2, 0.125f);  // the cycle starts again at 0.5 s: room for ten again
    EXPECT_EQ(ps.particleCount(), 10);
}

TEST_F(ParticleEmissionTest, AStartDelayHoldsEmissionBack) {
    ParticleSystem& ps = AddSystem();
    ps.main().startDelay = 0.25f;
    AddBurst(ps, 0, 3);
    ps.Play();
    EXPECT_TRUE(ps.IsAlive());  // waiting counts as alive
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(ps.particleCount(), 0);
    Frame(0.1f);  // the delay ends at 0.25 s, inside this frame
    EXPECT_EQ(ps.particleCount(), 3);
    // Three frames of 0.1 s make 0.3 s; the system's own clock starts when the delay ends and so
    // shows the remaining 0.05 s.
    EXPECT_NEAR(ps.time(), 0.05f, 1e-5f);
}

// One frame of 0.25 s at an interval of 1e-9 s would mean about 250 million occurrences, so the
// step has to limit how many it works through. The system must still be emitting afterwards.
TEST_F(ParticleEmissionTest, ATinyRepeatIntervalCannotStallAStep) {
    ParticleSystem& ps = AddSystem();
    AddBurst(ps, 0, 1, 0, 1e-9f);
    ps.emission().bursts[0].probability = 0.5f;
    ps.main().startLifetime = 0.0f;  // nothing is ever added, so a full buffer never ends the loop
    ps.Play();
    Frame(0.25f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isEmitting());
}

TEST_F(ParticleEmissionTest, AnOversizedBufferIsClampedWithAnErrorLine) {
    ParticleSystem& ps = AddSystem("Huge");
    ps.main().maxParticles = 50000000;
    // Emit is enough to size the buffer and bring out the error line; neither Play nor a frame is
    // needed.
    ps.Emit(1);
    EXPECT_EQ(ps.capacity(), kMaxParticlesLimit);
    EXPECT_TRUE(log.HasError("[Particles] 'Huge': maxParticles 50000000 outside 0..100000")) << log.Dump();
}

}  // namespace
