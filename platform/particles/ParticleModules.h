#pragma once
// The setting groups of a particle system, each a plain group of its serialized fields (in a
// file: "_main": { "duration": 1, "startColor": { ... } }, and so on). Omitted fields keep the
// defaults below. They hold values only; ParticleSystem reads them every step, so a change
// takes effect at once (a new start colour for particles emitted from then on).

#include <cstdint>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/particles/MinMaxCurve.h"
#include "platform/particles/MinMaxGradient.h"

namespace platform {

template <class T>
class TypeBuilder;
class ParticleRandom;

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Sphere, Hemisphere, Cone, Box };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemRenderMode { Billboard, Stretch };

// The most particles one system may hold; larger settings are clamped (with an error line).
inline constexpr int kMaxParticlesLimit = 100000;

struct MainModule {
    float duration = 5;  // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;
    MinMaxCurve startDelay = 0.0f;  // seconds, drawn at each Play
    MinMaxCurve startLifetime = 5.0f;
    MinMaxCurve startSpeed = 5.0f;     // metres per second along the shape's direction
    MinMaxCurve startSize = 1.0f;      // metres
    MinMaxCurve startRotation = 0.0f;  // degrees
    MinMaxGradient startColor = Color::white();
    float gravityModifier = 0;  // times Physics::gravity()
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;

    static void RegisterFields(TypeBuilder<MainModule>& t);
};

// `count` particles at `time` seconds into the cycle, repeated `cycleCount` times (0: every
// `repeatInterval` seconds for as long as the cycle lasts), each time with `probability` (0..1).
struct Burst {
    float time = 0;
    MinMaxCurve count = 30.0f;
    int cycleCount = 1;
    float repeatInterval = 0.01f;
    float probability = 1;

    static void RegisterFields(TypeBuilder<Burst>& t);
};

struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime = 10.0f;  // particles per second, read at the cycle's normalised time
    std::vector<Burst> bursts;

    static void RegisterFields(TypeBuilder<EmissionModule>& t);
};

// Where particles start and which way they go, in the system's local space: a cone opening
// along +z from a disc of `radius` with `angle` degrees of spread; a sphere or a hemisphere
// (+z half) of `radius`, outwards; a box of `scale`, along +z. Disabled: from the origin along +z.
struct ShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25;
    float radius = 1;
    Vector3 scale{1, 1, 1};

    // A start position and a unit direction, both local.
    void Sample(ParticleRandom& random, Vector3& position, Vector3& direction) const;

    static void RegisterFields(TypeBuilder<ShapeModule>& t);
};

struct ColorOverLifetimeModule {
    bool enabled = false;
    MinMaxGradient color = Color::white();  // multiplies the start colour, read at the particle's age

    static void RegisterFields(TypeBuilder<ColorOverLifetimeModule>& t);
};

struct SizeOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve size = 1.0f;  // multiplies the start size, read at the particle's age

    static void RegisterFields(TypeBuilder<SizeOverLifetimeModule>& t);
};

struct VelocityOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve speedModifier = 1.0f;  // multiplies the particle's speed, read at its age

    static void RegisterFields(TypeBuilder<VelocityOverLifetimeModule>& t);
};

// Spin about the view axis, added to the start rotation as the particle ages. Two constants give
// each particle its own steady spin between them (a negative one turns the other way); a curve
// is read at the particle's age, so a spin can slow down or speed up.
struct RotationOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve angularVelocity = 0.0f;  // degrees per second

    static void RegisterFields(TypeBuilder<RotationOverLifetimeModule>& t);
};

}  // namespace platform
