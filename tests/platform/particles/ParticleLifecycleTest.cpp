// Lifetime, play and stop, the alive test with children, and the particle phase's clock.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "tests/platform/particles/ParticleFixture.h"

using namespace platform;

namespace {

// Steps quiet systems frame by frame and compares counts, flags and single particles with values
// worked out by hand. The usual order is AddSystem, the settings under test, a burst or a rate,
// Play, then frames. A burst at time 0 appears in the first frame at age 0, so after n frames of
// length dt its particles are (n - 1) × dt old; many of the expected numbers rest on that offset.
// PlayInUpdate serves the one test that looks inside a frame.
class ParticleLifecycleTest : public sgtest::ParticleTest {};

// Plays the system in its first Update and reads the particle count in Update and LateUpdate.
class PlayInUpdate : public Behaviour {
public:
    // Not owned, and used without a null check: it must be set before the first frame runs.
    ParticleSystem* system = nullptr;
    std::vector<int> inUpdate, inLateUpdate;
    // The empty list marks the first call, so Play runs once. The count is read after Play, which
    // shows that Play by itself adds no particles.
    void Update() override {
        if (inUpdate.empty())
            system->Play();
        inUpdate.push_back(system->particleCount());
    }
    void LateUpdate() override { inLateUpdate.push_back(system->particleCount()); }
};

TEST_F(ParticleLifecycleTest, AParticleDiesWhenItsLifetimeIsUsedUp) {
    ParticleSystem& ps = AddSystem();
    ps.main().startLifetime = 0.5f;
    AddBurst(ps, 0, 5);
    ps.Play();
    // Born in the first frame at age 0; 0.125 s older each frame after; gone at 0.5 s.
    const int expected[] = {5, 5, 5, 5, 0};
    for (int frame = 0; frame < 5; ++frame) {
        Frame(0.125f);
        EXPECT_EQ(ps.particleCount(), expected[frame]) << "after frame " << frame + 1;
    }
}

TEST_F(ParticleLifecycleTest, RandomLifetimesStayInsideTheirRange) {
    ParticleSystem& ps = AddSystem();
    ps.main().startLifetime = MinMaxCurve(0.25f, 0.75f);
    AddBurst(ps, 0, 40);
    ps.Play();
    Frame(0.125f);
    ASSERT_EQ(ps.particleCount(), 40);
    // Both start beyond the opposite end of the 0.25 to 0.75 range, so the first particle replaces
    // them both.
    float shortest = 1, longest = 0;
    for (int i = 0; i < ps.particleCount(); ++i) {
        shortest = std::min(shortest, ps.particles()[i].startLifetime);
        longest = std::max(longest, ps.particles()[i].startLifetime);
    }
    EXPECT_GE(shortest, 0.25f);
    EXPECT_LE(longest, 0.75f);
    // Strictly less: the 40 particles must not all share a single draw.
    EXPECT_LT(shortest, longest);
    Frames(6, 0.125f);  // 0.75 s old: every one is gone
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleLifecycleTest, StopEndsEmissionAndTheLiveParticlesDieOut) {
    ParticleSystem& ps = AddSystem();
    ps.main().startLifetime = 0.5f;
    ps.emission().rateOverTime = 8.0f;
    ps.Play();
    Frames(8, 0.125f);  // one a frame, each living four frames: four alive
    ASSERT_EQ(ps.particleCount(), 4);
    ps.Stop();
    // Stop ends the play at once even though particles remain; only IsAlive still counts them. A
    // cycle that runs out by itself behaves differently, as the non-looping test below shows.
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.IsAlive());
    // At Stop the four particles are 0.375, 0.25, 0.125 and 0 s old, so one reaches 0.5 s in each
    // following frame.
    const int expected[] = {3, 2, 1, 0};
    for (int frame = 0; frame < 4; ++frame) {
        Frame(0.125f);
        EXPECT_EQ(ps.particleCount(), expected[frame]) << "frame " << frame + 1 << " after Stop";
    }
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleLifecycleTest, StopAndClearRemovesTheParticlesAtOnce) {
    ParticleSystem& ps = AddSystem();
    AddBurst(ps, 0, 5);
    ps.Play();
    Frame(0.125f);
    // No frame runs between this call and the checks, so the clearing has to happen inside Stop.
    ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleLifecycleTest, ClearKeepsEmissionGoing) {
    ParticleSystem& ps = AddSystem();
    ps.emission().rateOverTime = 8.0f;
    ps.Play();
    Frames(3, 0.125f);
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isEmitting());
    Frame(0.125f);
    // One particle, not four: Clear drops the three earlier ones, and emission goes on at 8 ×
    // 0.125 = 1 a frame without making up for them.
    EXPECT_EQ(ps.particleCount(), 1);
}

TEST_F(ParticleLifecycleTest, ANonLoopingCycleEndsEmissionAndThePlayEndsWithItsLastParticle) {
    ParticleSystem& ps = AddSystem();
    ps.main().duration = 0.5f;
    ps.main().loop = false;
    ps.main().startLifetime = 0.25f;
    ps.emission().rateOverTime = 8.0f;
    ps.Play();
    Frames(4, 0.125f);
    // Four frames of 0.125 s use up the 0.5 s cycle, so emission is over, yet the system counts as
    // playing while particles remain. Those born in frames 3 and 4 live two frames each and are
    // gone after frame 6.
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_TRUE(ps.IsAlive());
    EXPECT_EQ(ps.particleCount(), 2);  // born in frames 3 and 4
    Frames(2, 0.125f);
    EXPECT_FALSE(ps.IsAlive());
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleLifecycleTest, PlayWhileEmittingChangesNothingAndPlayAfterStopStartsANewCycle) {
    ParticleSystem& ps = AddSystem();
    ps.emission().rateOverTime = 8.0f;
    ps.Play();
    Frames(3, 0.125f);
    ps.Play();
    // Three frames of 0.125 s: a second Play that restarted the cycle would show 0 here.
    EXPECT_NEAR(ps.time(), 0.375f, 1e-6f);
    ps.Stop();
    ps.Play();
    EXPECT_EQ(ps.time(), 0.0f);
    EXPECT_EQ(ps.particleCount(), 3);  // earlier particles live on
}

// Play, Stop and Clear take a flag for the children which is true when left out, so the bare calls
// reach the whole tree and those with false touch the parent alone.
TEST_F(ParticleLifecycleTest, PlayAndStopReachTheChildrenOnlyWhenAsked) {
    ParticleSystem& parent = AddSystem("Parent");
    ParticleSystem& child = AddSystem("Child", &parent);
    ParticleSystem& grandchild = AddSystem("Grandchild", &child);
    parent.Play(false);
    EXPECT_TRUE(parent.isEmitting());
    EXPECT_FALSE(child.isEmitting());
    // The parent is already emitting here, but the call must still be passed on to the children.
    parent.Play();
    EXPECT_TRUE(child.isEmitting());
    EXPECT_TRUE(grandchild.isEmitting());
    // Emit adds its particles at once, without waiting for a frame, so the child holds exactly two
    // for the checks below.
    child.Emit(2);
    parent.Stop(false);
    EXPECT_TRUE(child.isEmitting());
    parent.Stop();
    EXPECT_FALSE(child.isEmitting());
    EXPECT_FALSE(grandchild.isEmitting());
    EXPECT_EQ(child.particleCount(), 2) << "stopping emission keeps live particles";
    parent.Clear(false);
    EXPECT_EQ(child.particleCount(), 2);
    parent.Clear();
    EXPECT_EQ(child.particleCount(), 0);
}

TEST_F(ParticleLifecycleTest, TheAliveTestCountsActiveDescendants) {
    enum class State { Dead, Particles, Emitting };
    struct Row {
        const char* name;
        State parent, child, grandchild;
        bool childActive;
        bool aliveWithChildren, aliveAlone;
    };
    // In the last two rows the child is inactive, which takes the grandchild out of the test as
    // well: neither particles nor emission below it keep the parent alive.
    const Row rows[] = {
        {"all dead", State::Dead, State::Dead, State::Dead, true, false, false},
        {"parent emitting", State::Emitting, State::Dead, State::Dead, true, true, true},
        {"parent holding particles", State::Particles, State::Dead, State::Dead, true, true, true},
        {"child holding particles", State::Dead, State::Particles, State::Dead, true, true, false},
        {"child emitting", State::Dead, State::Emitting, State::Dead, true, true, false},
        {"grandchild holding particles", State::Dead, State::Dead, State::Particles, true, true, false},
        {"inactive child holding particles", State::Dead, State::Particles, State::Dead, false, false, false},
        {"grandchild under an inactive child", State::Dead, State::Dead, State::Emitting, false, false,
         false},
    };
    // Play gets false so that only the named system emits; with the children included, a row could
    // not tell whose emission is being counted.
    auto set = [](ParticleSystem& ps, State s) {
        if (s == State::Particles)
            ps.Emit(1);
        if (s == State::Emitting)
            ps.Play(false);
    };
    for (const Row& row : rows) {
        ParticleSystem& parent = AddSystem("Parent");
        ParticleSystem& child = AddSystem("Child", &parent);
        ParticleSystem& grandchild = AddSystem("Grandchild", &child);
        set(parent, row.parent);
        set(child, row.child);
        set(grandchild, row.grandchild);
        // Switched off only after the states are set, so an inactive child really does hold its
        // particle. Each row builds a new tree, and what earlier rows left in the scene lies
        // outside it.
        child.sceneObject().SetActive(row.childActive);
        EXPECT_EQ(parent.IsAlive(true), row.aliveWithChildren) << row.name;
        EXPECT_EQ(parent.IsAlive(false), row.aliveAlone) << row.name;
    }
}

TEST_F(ParticleLifecycleTest, TheAliveTestOfAFinishedEffectTurnsFalseWhenItsLastChildDiesOut) {
    ParticleSystem& parent = AddSystem("Parent");
    ParticleSystem& child = AddSystem("Child", &parent);
    parent.main().startLifetime = 0.25f;
    child.main().startLifetime = 0.5f;
    // A cycle of one frame without looping keeps emission from holding the effect alive, so the
    // result depends on particles alone.
    parent.main().duration = child.main().duration = 0.125f;
    parent.main().loop = child.main().loop = false;
    AddBurst(parent, 0, 1);
    AddBurst(child, 0, 1);
    parent.Play();
    Frame(0.125f);
    // The parent's own particle dies at 0.25 s, in frame 3. In frames 3 and 4 only the child's
    // particle keeps the answer true, and in frame 5 that one dies too.
    const bool expected[] = {true, true, true, false};  // the child's particle dies at 0.5 s
    for (int frame = 0; frame < 4; ++frame) {
        Frame(0.125f);
        EXPECT_EQ(parent.IsAlive(), expected[frame]) << "frame " << frame + 2;
    }
}

TEST_F(ParticleLifecycleTest, ThePhaseStepsWithTheScaledFrameTimeAndSkipsInactiveObjects) {
    ParticleSystem& ps = AddSystem();
    ps.main().startLifetime = 1.0f;
    AddBurst(ps, 0, 1);
    ps.Play();
    Time::timeScale(0.5f);
    Frames(3, 0.25f);  // born in the first frame, then 2 × 0.125 s of game time
    // Put back before the first ASSERT, which leaves the test on failure and would otherwise let
    // the half-speed clock leak into later tests.
    Time::timeScale(1.0f);
    ASSERT_EQ(ps.particleCount(), 1);
    EXPECT_NEAR(ps.particles()[0].remainingLifetime, 0.75f, 1e-6f);
    // The two inactive frames would have aged the particle by 0.5 s, down to 0.25 s left, had they
    // been counted.
    ps.sceneObject().SetActive(false);
    Frames(2, 0.25f);
    ps.sceneObject().SetActive(true);
    EXPECT_NEAR(ps.particles()[0].remainingLifetime, 0.75f, 1e-6f) << "frozen while inactive";
}

TEST_F(ParticleLifecycleTest, ASystemPlayedInUpdateEmitsBeforeLateUpdateOfTheSameFrame) {
    ParticleSystem& ps = AddSystem();
    AddBurst(ps, 0, 3);
    auto& player = ps.sceneObject().AddComponent<PlayInUpdate>();
    player.system = &ps;
    Frames(2, 0.125f);
    // Places the particle phase between Update and LateUpdate: in frame 1 Update still sees 0 and
    // LateUpdate sees 3. Frame 2 reads 3 in both, as the burst fires once and its particles live
    // 100 s.
    EXPECT_EQ(player.inUpdate, (std::vector<int>{0, 3}));
    EXPECT_EQ(player.inLateUpdate, (std::vector<int>{3, 3}));
}

TEST_F(ParticleLifecycleTest, PlayOnAwakeStartsWhenTheObjectTurnsActive) {
    ParticleSystem& ps = AddSystem();
    // Set on a system that is already added and stopped, so turning the object active again is
    // what starts it.
    ps.main().playOnAwake = true;
    ps.sceneObject().SetActive(false);
    EXPECT_FALSE(ps.isPlaying());
    ps.sceneObject().SetActive(true);
    EXPECT_TRUE(ps.isEmitting());
}

TEST_F(ParticleLifecycleTest, ParticlesFallWithGravityAndMoveAtTheirSpeed) {
    // Gravity is global. It is saved here and put back before the first ASSERT, so a failing check
    // cannot leave it changed for other tests.
    const Vector3 savedGravity = Physics::gravity();
    Physics::gravity(Vector3(0, -10, 0));
    ParticleSystem& ps = AddSystem();
    ps.transform().position(Vector3(1, 0, 0));
    ps.main().simulationSpace = ParticleSystemSimulationSpace::World;
    ps.main().startSpeed = 2.0f;
    ps.main().gravityModifier = 1;
    AddBurst(ps, 0, 1);
    ps.Play();
    Frames(3, 0.125f);
    Physics::gravity(savedGravity);
    // Born at (1, 0, 0) going +z at 2 m/s; two steps of 0.125 s, velocity first then position:
    // v = (0, -1.25, 2) then (0, -2.5, 2); y = -0.15625 then -0.46875; z = 0.25 then 0.5.
    ASSERT_EQ(ps.particleCount(), 1);
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.position.y, -0.46875f, 1e-5f);
    EXPECT_NEAR(p.position.z, 0.5f, 1e-5f);
    EXPECT_NEAR(p.velocity.y, -2.5f, 1e-5f);
}

TEST_F(ParticleLifecycleTest, LocalParticlesFollowTheirObjectAndWorldParticlesStayBehind) {
    for (ParticleSystemSimulationSpace space :
         {ParticleSystemSimulationSpace::Local, ParticleSystemSimulationSpace::World}) {
        ParticleSystem& ps = AddSystem();
        ps.main().simulationSpace = space;
        ps.transform().position(Vector3(0, 0, 0));
        ps.transform().eulerAngles(Vector3(-90, 0, 0));  // the shape's +z points up
        ps.main().startSpeed = 1.0f;
        AddBurst(ps, 0, 1);
        ps.Play();
        Frames(3, 0.25f);  // born in the first frame, then 0.5 s upwards at 1 m/s
        // The object moves after the last frame, so no step can carry the particles along. Only
        // the matrix makes the difference: for local particles it includes the object's new
        // position, giving x = 3, while world particles stay at x = 0.
        ps.transform().position(Vector3(3, 0, 0));
        const Vector3 world = ps.particleToWorldMatrix().MultiplyPoint(ps.particles()[0].position);
        const bool local = space == ParticleSystemSimulationSpace::Local;
        EXPECT_NEAR(world.x, local ? 3.0f : 0.0f, 1e-5f) << (local ? "local" : "world");
        EXPECT_NEAR(world.y, 0.5f, 1e-5f) << (local ? "local" : "world");
    }
}

TEST_F(ParticleLifecycleTest, OverLifetimeSettingsScaleSizeColourAndSpeedByAge) {
    ParticleSystem& ps = AddSystem();
    ps.main().startLifetime = 1.0f;
    ps.main().startSize = 2.0f;
    ps.main().startSpeed = 4.0f;
    ps.main().startColor = Color(1, 0.5f, 1, 1);
    ps.sizeOverLifetime().enabled = true;
    ps.sizeOverLifetime().size = MinMaxCurve(1.0f, Curve({{0, 1}, {1, 0}}));
    ps.colorOverLifetime().enabled = true;
    Gradient fade;
    // The keys are listed end first, an order that a file would be refused for. Set from code,
    // they must still give a fade with alpha 0.5 at half life.
    fade.alphaKeys = {{1, 0}, {0, 1}};
    ps.colorOverLifetime().color = fade;
    ps.velocityOverLifetime().enabled = true;
    ps.velocityOverLifetime().speedModifier = 0.5f;
    AddBurst(ps, 0, 1);
    ps.Play();
    Frame(0.25f);
    ASSERT_EQ(ps.particleCount(), 1);
    EXPECT_NEAR(ps.particles()[0].size, 2.0f, 1e-6f) << "at birth";
    Frames(2, 0.25f);  // half its life: size 2 × 0.5, alpha 0.5, 0.5 s at 4 × 0.5 m/s
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.size, 1.0f, 1e-5f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-5f) << "the start colour is kept under the gradient's white";
    EXPECT_NEAR(p.position.z, 1.0f, 1e-5f);
}

}  // namespace
