#pragma once
// A particle system: emits particles from a shape, over time and in bursts, and moves them
// until their lifetime runs out. While its object is active in a live scene it is stepped
// once per frame in the particle phase (after the routines and the animators, before
// LateUpdate) with the frame's scaled time. Its particles live in one buffer of
// main().maxParticles entries, made when the system first runs and remade only when that
// setting changes; a step allocates nothing.
//
// States: emitting (Play until Stop, or until a non-looping cycle ends), then dying out (no new
// particles, live ones finish their lifetime), then dead. The "withChildren" calls reach the
// systems on every descendant object as well, inactive ones included; the alive test counts
// the descendants that are active in the hierarchy (an inactive system is not stepped, so it
// could never die out).

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/particles/Particle.h"
#include "platform/particles/ParticleModules.h"
#include "platform/particles/ParticleRandom.h"

namespace platform {

template <class T>
class TypeBuilder;
class ParticlesModule;

class ParticleSystem final : public Component {
public:
    ParticleSystem() = default;
    ~ParticleSystem() override;

    // The settings, read at every step (changes take effect at once).
    MainModule& main() { return _main; }
    const MainModule& main() const { return _main; }
    EmissionModule& emission() { return _emission; }
    const EmissionModule& emission() const { return _emission; }
    ShapeModule& shape() { return _shape; }
    const ShapeModule& shape() const { return _shape; }
    ColorOverLifetimeModule& colorOverLifetime() { return _colorOverLifetime; }
    SizeOverLifetimeModule& sizeOverLifetime() { return _sizeOverLifetime; }
    VelocityOverLifetimeModule& velocityOverLifetime() { return _velocityOverLifetime; }
    RotationOverLifetimeModule& rotationOverLifetime() { return _rotationOverLifetime; }

    // Starts a new emission cycle (time 0, a fresh start delay, the generator reseeded) unless
    // the system is emitting already, in which case nothing changes. Particles still alive from
    // an earlier cycle live on.
    void Play(bool withChildren = true);
    // Ends emission; StopEmitting lets live particles finish their lifetime, StopEmittingAndClear
    // removes them too.
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes every live particle; emission goes on if it was on.
    void Clear(bool withChildren = true);
    // Emitting (a start delay counts) or holding live particles.
    bool IsAlive(bool withChildren = true) const;
    // `count` particles now, whether or not the system plays (up to the free room of the buffer).
    void Emit(int count);
    // Advances the system by `deltaSeconds`: live particles age and move, then emission runs.
    // The particle phase calls this; tests and tools may call it on any system.
    void Simulate(float deltaSeconds);

    // From Play until Stop, or until a finished cycle's last particle has died.
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    int particleCount() const { return _count; }
    // Seconds into the current emission cycle (after the start delay).
    float time() const { return _time; }
    // The live particles, particleCount() of them, in no particular order. Valid until the
    // next Simulate, Emit, Clear or settings change.
    const Particle* particles() const { return _particles.data(); }
    // The size of the particle buffer (main().maxParticles as last applied, clamped).
    int capacity() const { return static_cast<int>(_particles.size()); }

    // With useAutoRandomSeed (the default) every Play draws a seed from the engine's shared
    // generator; otherwise every Play starts again from randomSeed.
    std::uint32_t randomSeed() const { return _randomSeed; }
    void randomSeed(std::uint32_t seed) { _randomSeed = seed; }
    bool useAutoRandomSeed() const { return _useAutoRandomSeed; }
    void useAutoRandomSeed(bool value) { _useAutoRandomSeed = value; }

    // World-space box around the live particles (the object's position when there are none).
    Bounds bounds() const;
    // Where particle positions are: identity for world simulation, else the object's matrix.
    Matrix4x4 particleToWorldMatrix() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void RegisterFields(TypeBuilder<ParticleSystem>& t);

private:
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    bool IsAliveSelf() const { return _emitting || _count > 0; }
    void Reseed();
    void EnsureCapacity();
    void UpdateParticles(float dt);
    void AdvanceEmission(float dt);
    // Emission for the cycle interval [t0, t1) seconds.
    void EmitInterval(float t0, float t1, float duration);
    void EmitParticles(double count, float cycleTime);
    bool InitParticle(Particle& p, float cycleTime);
    void ApplyOverLifetime(Particle& p) const;
    float Duration() const;
    void Unregister();

    MainModule _main;
    EmissionModule _emission;
    ShapeModule _shape;
    ColorOverLifetimeModule _colorOverLifetime;
    SizeOverLifetimeModule _sizeOverLifetime;
    VelocityOverLifetimeModule _velocityOverLifetime;
    RotationOverLifetimeModule _rotationOverLifetime;
    std::uint32_t _randomSeed = 0;
    bool _useAutoRandomSeed = true;

    std::vector<Particle> _particles;
    int _count = 0;
    int _appliedMaxParticles = -1;
    ParticleRandom _random;
    bool _seeded = false;
    bool _playing = false;
    bool _emitting = false;
    float _time = 0;
    float _delayLeft = 0;
    double _emitCarry = 0;  // fractional particles of the rate, carried to the next step
    ParticlesModule* _module = nullptr;
};

}  // namespace platform
