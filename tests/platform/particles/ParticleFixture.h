#pragma once
// The particle tests' stage: systems on fresh objects of the live scene, made quiet and plain
// (not playing, no emission, seed 1, long cycle and lifetime, no shape, no speed) so that each
// test switches on only what it looks at. Frame times are powers of two where counts must be
// exact, so that the ages add up without rounding.

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "tests/support/EngineTest.h"

namespace sgtest {

class ParticleTest : public EngineTest {
protected:
    // A quiet system on a new object under `parent` (a root when null).
    platform::ParticleSystem& AddSystem(const std::string& name = "Particles",
                                        platform::ParticleSystem* parent = nullptr) {
        platform::Ref<platform::SceneObject> o = platform::SceneObject::Create(name);
        if (parent)
            o->transform().SetParent(&parent->transform(), false);
        platform::ParticleSystem& ps = o->AddComponent<platform::ParticleSystem>();
        // Added to a live scene, a play-on-awake system starts at once: undo that first.
        ps.Stop(false, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
        platform::MainModule& main = ps.main();
        main.playOnAwake = false;
        main.duration = 100;
        main.startLifetime = 100.0f;
        main.startSpeed = 0.0f;
        main.maxParticles = 1000;
        ps.emission().rateOverTime = 0.0f;
        ps.shape().enabled = false;
        ps.useAutoRandomSeed(false);
        ps.randomSeed(1);
        return ps;
    }

    static void AddBurst(platform::ParticleSystem& ps, float time, float count, int cycles = 1,
                         float interval = 0.01f) {
        platform::Burst b;
        b.time = time;
        b.count = count;
        b.cycleCount = cycles;
        b.repeatInterval = interval;
        ps.emission().bursts.push_back(b);
    }
};

}  // namespace sgtest
