/*
 * Runs a particle system from its start to its last particle. Simulate first ages and moves the
 * live particles, then passes the step through the start delay and the emission cycle, which
 * creates new ones through EmitInterval, EmitParticles and InitParticle. The live particles are
 * the first _count entries of _particles; the entries behind them are free slots. _emitting says
 * whether cycles run, while _playing also covers the time in which the last particles of a
 * finished cycle die out. EnsureCapacity has to run before particles are added, because the
 * buffer's size is the limit on their number.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticlesModule.h"
#include "platform/physics/Physics.h"

// Dead particles are swapped with the last live one instead of being marked: drawing and
// stepping then touch only the live front of the buffer, and the order of particles (which
// nothing promises) is the only thing lost. Bursts are found by arithmetic on the interval a
// step covers rather than by per-burst counters, so a system keeps no state per burst and a
// cycle's occurrences fire exactly once however the frames cut it.

namespace platform {
namespace {

// A cycle shorter than this would make one long frame run through thousands of cycles.
constexpr float kMinDuration = 0.01f;
// Cycles one step may run through; the rest of a very long step emits nothing.
constexpr int kMaxCyclesPerStep = 256;
// Occurrences of one burst that one step may fire (a tiny repeat interval would be millions).
constexpr double kMaxBurstsPerStep = 1024;

// A turn of `degrees` added to `rotation`, kept within one turn either way so that a long-lived
// spinning particle keeps its float precision.
float Spun(float rotation, float degrees) {
    const float r = rotation + degrees;
    // fmod keeps the sign, so -350 plus -20 becomes -10. A rotation that is not finite is returned
    // as it is.
    return std::fabs(r) < 360.0f || !std::isfinite(r) ? r : std::fmod(r, 360.0f);
}

// Visits parents before their children and leaves out the object it starts from, so callers handle
// their own system themselves. With `activeOnly` an inactive child is skipped with its whole
// subtree, as nothing below it can be active in the hierarchy.
template <class Fn>
void ForEachDescendant(const Transform& t, bool activeOnly, Fn&& fn) {
    for (int i = 0; i < t.childCount(); ++i) {
        Transform* child = t.GetChild(i);
        if (!child || (activeOnly && !child->sceneObject().activeInHierarchy()))
            continue;
        if (Ref<ParticleSystem> ps = child->sceneObject().GetComponent<ParticleSystem>())
            fn(*ps);
        ForEachDescendant(*child, activeOnly, fn);
    }
}

}  // namespace

ParticleSystem::~ParticleSystem() {
    Unregister();
}

// Only settings are registered; the particles, clocks and play flags are run-time state and start
// from their defaults.
void ParticleSystem::RegisterFields(TypeBuilder<ParticleSystem>& t) {
    t.Field("_main", &ParticleSystem::_main)
        .Field("_emission", &ParticleSystem::_emission)
        .Field("_shape", &ParticleSystem::_shape)
        .Field("_colorOverLifetime", &ParticleSystem::_colorOverLifetime)
        .Field("_sizeOverLifetime", &ParticleSystem::_sizeOverLifetime)
        .Field("_velocityOverLifetime", &ParticleSystem::_velocityOverLifetime)
        .Field("_rotationOverLifetime", &ParticleSystem::_rotationOverLifetime)
        .Field("_randomSeed", &ParticleSystem::_randomSeed)
        .Field("_useAutoRandomSeed", &ParticleSystem::_useAutoRandomSeed);
}

// Makes the buffer up front, so the first step does not have to.
void ParticleSystem::Awake() {
    EnsureCapacity();
}

void ParticleSystem::OnEnable() {
    // A system that is already registered is not added twice. Without a live scene or a module
    // _module stays null, and the next enable tries again.
    if (!_module)
        if (Scene* scene = sceneObject().scene())
            if (scene->isLive() && (_module = ParticlesModule::Of(*scene)) != nullptr)
                _module->Add(*this);
    // This runs at every enable, not just the first. Disabling leaves _emitting as it was, so a
    // system interrupted mid-cycle carries on where it stopped, while one that had finished starts
    // a new cycle.
    if (_main.playOnAwake)
        PlaySelf();
}

void ParticleSystem::OnDisable() {
    Unregister();
}

void ParticleSystem::OnDestroy() {
    Unregister();
}

// Disable, destroy and the destructor all come here; clearing _module makes the later calls do
// nothing, and the module is told to drop this system before its memory goes.
void ParticleSystem::Unregister() {
    if (_module)
        _module->Remove(*this);
    _module = nullptr;
}

// ---- play state ---------------------------------------------------------------------------

void ParticleSystem::Play(bool withChildren) {
    PlaySelf();
    if (withChildren)
        ForEachDescendant(transform(), false, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    StopSelf(behavior);
    if (withChildren)
        ForEachDescendant(transform(), false, [behavior](ParticleSystem& ps) { ps.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    // Resetting the count is enough, as entries past it are never read as particles. The cycle
    // clock and the fractional carry stay untouched.
    _count = 0;
    if (withChildren)
        ForEachDescendant(transform(), false, [](ParticleSystem& ps) { ps._count = 0; });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (IsAliveSelf())
        return true;
    if (!withChildren)
        return false;
    bool alive = false;
    ForEachDescendant(transform(), true, [&alive](ParticleSystem& ps) { alive = alive || ps.IsAliveSelf(); });
    return alive;
}

void ParticleSystem::PlaySelf() {
    if (_emitting)
        return;
    EnsureCapacity();
    // Reseeding comes before the start delay is drawn, so with a fixed seed the delay repeats at
    // each Play too.
    Reseed();
    _playing = true;
    _emitting = true;
    _time = 0;
    _emitCarry = 0;
    // A negative start delay counts as none.
    _delayLeft = std::max(0.0f, _main.startDelay.Evaluate(0, _random.value()));
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    _emitting = false;
    // Playing ends at once here, even with live particles left; IsAlive still reports those, and
    // Simulate goes on moving them.
    _playing = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear)
        _count = 0;
}

void ParticleSystem::Reseed() {
    _random.Seed(_useAutoRandomSeed ? static_cast<std::uint32_t>(Random::NextBits64()) : _randomSeed);
    _seeded = true;
}

void ParticleSystem::EnsureCapacity() {
    // The raw setting is compared, not the clamped size. A setting of 200000 thus makes a buffer
    // of 100000 and logs one error, instead of logging again at each step.
    if (_main.maxParticles == _appliedMaxParticles)
        return;
    int wanted = _main.maxParticles;
    if (wanted < 0 || wanted > kMaxParticlesLimit) {
        Log::Error(Str("[Particles] '", sceneObject().name(), "': maxParticles ", wanted, " outside 0..",
                       kMaxParticlesLimit, ", clamped"));
        wanted = std::clamp(wanted, 0, kMaxParticlesLimit);
    }
    _appliedMaxParticles = _main.maxParticles;
    _particles.resize(static_cast<std::size_t>(wanted));
    // Shrinking drops the particles at the back: with 800 live and a new limit of 500, the first
    // 500 remain.
    _count = std::min(_count, wanted);
}

// The result is at least kMinDuration, so callers can divide by it; an infinite or NaN setting
// gives kMinDuration as well.
float ParticleSystem::Duration() const {
    return std::isfinite(_main.duration) ? std::max(_main.duration, kMinDuration) : kMinDuration;
}

// ---- stepping -----------------------------------------------------------------------------

void ParticleSystem::Simulate(float deltaSeconds) {
    EnsureCapacity();
    const float dt = std::isfinite(deltaSeconds) ? std::max(deltaSeconds, 0.0f) : 0.0f;
    // Moving comes before emitting, so particles born in this step are not aged by it and appear
    // at their start position.
    UpdateParticles(dt);
    if (_emitting)
        AdvanceEmission(dt);
    if (!_emitting && _count == 0)
        _playing = false;
}

void ParticleSystem::UpdateParticles(float dt) {
    if (_count == 0 || dt <= 0)
        return;
    Vector3 gravity = Physics::gravity() * _main.gravityModifier;
    // Local particles store their velocity in the object's axes, so world gravity has to be turned
    // into those axes before it is added.
    if (_main.simulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = transform().InverseTransformDirection(gravity);
    const bool speedCurve = _velocityOverLifetime.enabled;
    const bool spin = _rotationOverLifetime.enabled;
    for (int i = 0; i < _count;) {
        Particle& p = _particles[static_cast<std::size_t>(i)];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0) {
            // The last live particle takes this slot and `i` stays put, so that particle is still
            // stepped in this pass. With three live and the first one dead, entry 2 moves to entry
            // 0 and is handled next.
            p = _particles[static_cast<std::size_t>(--_count)];
            continue;
        }
        p.velocity += gravity * dt;
        const float speed =
            speedCurve ? _velocityOverLifetime.speedModifier.Evaluate(p.normalizedAge(), p.randomValue)
                       : 1.0f;
        // The modifier scales the movement only. Storing it in the velocity would multiply it in
        // again at each step.
        p.position += p.velocity * (speed * dt);
        if (spin)
            p.rotation =
                Spun(p.rotation,
                     _rotationOverLifetime.angularVelocity.Evaluate(p.normalizedAge(), p.randomValue) * dt);
        ApplyOverLifetime(p);
        ++i;
    }
}

void ParticleSystem::AdvanceEmission(float dt) {
    float step = dt;
    if (_delayLeft > 0) {
        // What the delay does not use goes to emission in the same step: with 0.3 s left and a
        // step of 0.5 s, the cycle starts with 0.2 s.
        const float used = std::min(_delayLeft, step);
        _delayLeft -= used;
        step -= used;
        if (_delayLeft > 0)
            return;
    }
    const float duration = Duration();
    for (int cycles = 0; step > 0 && _emitting && cycles < kMaxCyclesPerStep;) {
        // A step may cross the end of a cycle. With duration 5, _time 4.9 and a step of 0.3, this
        // pass emits for [4.9, 5) and, when looping, the next one for [0, 0.2).
        const bool endsCycle = step >= duration - _time;
        const float t1 = endsCycle ? duration : _time + step;
        EmitInterval(_time, t1, duration);
        step -= t1 - _time;
        _time = t1;
        if (!endsCycle)
            break;
        ++cycles;
        if (_main.loop) {
            _time = 0;
        } else {
            // The rest of the step is dropped, and _time stays at the duration until the next
            // Play.
            _emitting = false;
        }
    }
}

void ParticleSystem::EmitInterval(float t0, float t1, float duration) {
    // An empty interval returns before any number is drawn.
    if (!_emission.enabled || t1 <= t0)
        return;
    const float cycleTime = t0 / duration;
    const float rate = _emission.rateOverTime.Evaluate(cycleTime, _random.value());
    if (rate > 0 && std::isfinite(rate)) {
        // At 10 per second and steps of 0.016 s, 0.16 is added each time; the seventh step reaches
        // 1.12, emits one particle and keeps 0.12. Without the carry such a rate would never emit.
        _emitCarry += static_cast<double>(rate) * static_cast<double>(t1 - t0);
        const double whole = std::floor(_emitCarry);
        _emitCarry -= whole;
        EmitParticles(whole, cycleTime);
    }
    for (const Burst& b : _emission.bursts) {
        // Occurrence k is at b.time + k * interval; it belongs to this step when in [t0, t1).
        double first = 0, end = 1;
        if (b.repeatInterval > 0) {
            // With time 1, interval 0.5 and a step of [1.4, 2.1), `first` is ceil(0.8) = 1 and
            // `end` is ceil(2.2) = 3, so the occurrences at 1.5 and 2.0 fire. The next step starts
            // from the same ceil value, which rules out gaps and repeats.
            first = std::max(0.0, std::ceil((static_cast<double>(t0) - b.time) / b.repeatInterval));
            end = std::max(0.0, std::ceil((static_cast<double>(t1) - b.time) / b.repeatInterval));
            if (b.cycleCount > 0)
                end = std::min(end, static_cast<double>(b.cycleCount));
        } else if (!(b.time >= t0 && b.time < t1)) {
            end = 0;
        } else if (b.cycleCount > 1) {
            end = b.cycleCount;  // no interval: every cycle at once
        }
        end = std::min(end, first + kMaxBurstsPerStep);
        for (double k = first; k < end; k += 1) {
            // The comparison is strict, so a probability of 0 never fires. At 1 or above no number
            // is drawn.
            if (b.probability < 1 && !(_random.value() < b.probability))
                continue;
            const float count = b.count.Evaluate(cycleTime, _random.value());
            // Rounds halves up: a count of 2.5 emits 3.
            EmitParticles(std::floor(static_cast<double>(count) + 0.5), cycleTime);
            if (_count >= capacity())
                break;
        }
    }
}

// Needs no Play beforehand. Curves are read at the current cycle time, and the play flags stay as
// they are.
void ParticleSystem::Emit(int count) {
    EnsureCapacity();
    EmitParticles(count, _time / Duration());
}

void ParticleSystem::EmitParticles(double count, float cycleTime) {
    // Covers an Emit before the first Play, which would otherwise draw from the default seed.
    if (!_seeded)
        Reseed();
    const int room = capacity() - _count;
    // Written as a negation so that a NaN count returns here too.
    if (!(count > 0) || room <= 0)
        return;
    // The comparison comes before the cast, because converting a double too large for int is
    // undefined.
    const int n = count >= room ? room : static_cast<int>(count);
    for (int i = 0; i < n; ++i)
        if (InitParticle(_particles[static_cast<std::size_t>(_count)], cycleTime))
            ++_count;
}

bool ParticleSystem::InitParticle(Particle& p, float cycleTime) {
    // The draws happen in a fixed order whatever the modes, so a seed always gives the same
    // particles.
    const float lifetime = _main.startLifetime.Evaluate(cycleTime, _random.value());
    const float speed = _main.startSpeed.Evaluate(cycleTime, _random.value());
    const float size = _main.startSize.Evaluate(cycleTime, _random.value());
    const float rotation = _main.startRotation.Evaluate(cycleTime, _random.value());
    const Color color = _main.startColor.Evaluate(cycleTime, _random.value());
    Vector3 position, direction;
    _shape.Sample(_random, position, direction);
    // Stored with the particle, so its over-lifetime settings keep using the same pick as it ages.
    const float pick = _random.value();
    // Tested after the draws, so a rejected particle uses up as many numbers as an accepted one.
    if (!(lifetime > 0) || !std::isfinite(lifetime))
        return false;
    // World particles take the object's placement once, at birth, and stay behind when it moves;
    // local ones follow it through particleToWorldMatrix.
    if (_main.simulationSpace == ParticleSystemSimulationSpace::World) {
        position = transform().TransformPoint(position);
        direction = transform().TransformDirection(direction);
    }
    p.position = position;
    p.velocity = direction * speed;
    p.startLifetime = p.remainingLifetime = lifetime;
    p.startSize = size;
    p.rotation = rotation;
    p.startColor = color;
    p.randomValue = pick;
    ApplyOverLifetime(p);
    return true;
}

// Works from the start colour and size, not the current ones, so repeated calls do not compound
// the multipliers.
void ParticleSystem::ApplyOverLifetime(Particle& p) const {
    const float age = p.normalizedAge();
    p.color = _colorOverLifetime.enabled
                  ? p.startColor * _colorOverLifetime.color.Evaluate(age, p.randomValue)
                  : p.startColor;
    p.size = _sizeOverLifetime.enabled ? p.startSize * _sizeOverLifetime.size.Evaluate(age, p.randomValue)
                                       : p.startSize;
}

// ---- reading ------------------------------------------------------------------------------

Matrix4x4 ParticleSystem::particleToWorldMatrix() const {
    return _main.simulationSpace == ParticleSystemSimulationSpace::World ? Matrix4x4::identity()
                                                                         : transform().localToWorldMatrix();
}

Bounds ParticleSystem::bounds() const {
    if (_count == 0)
        return Bounds(transform().position(), Vector3());
    const Matrix4x4 m = particleToWorldMatrix();
    // Starting at a live particle keeps the world origin out of the box.
    Bounds b(m.MultiplyPoint(_particles[0].position), Vector3());
    float largest = 0;
    for (int i = 0; i < _count; ++i) {
        const Particle& p = _particles[static_cast<std::size_t>(i)];
        b.Encapsulate(m.MultiplyPoint(p.position));
        largest = std::max(largest, std::fabs(p.size));
    }
    // Particles reach half their size beyond their centre, so a largest size of 2 widens the box
    // by 1 on each side.
    b.extents += Vector3(largest, largest, largest) * 0.5f;
    return b;
}

}  // namespace platform
