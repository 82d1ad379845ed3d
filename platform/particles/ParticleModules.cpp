/*
 * Gives the particle setting groups the field names used in a file, and turns the shape settings
 * into start positions and directions. The registration functions only hand pairs of name and
 * member pointer to the type builder. ShapeModule::Sample is what runs per particle:
 * ParticleSystem::InitParticle passes it the system's own generator and multiplies the returned
 * direction by the start speed.
 */
#include "platform/particles/ParticleModules.h"

#include <cmath>

#include "platform/assets/TypeRegistry.h"
#include "platform/particles/ParticleRandom.h"

namespace platform {

void MainModule::RegisterFields(TypeBuilder<MainModule>& t) {
    t.Field("duration", &MainModule::duration)
        .Field("loop", &MainModule::loop)
        .Field("playOnAwake", &MainModule::playOnAwake)
        .Field("startDelay", &MainModule::startDelay)
        .Field("startLifetime", &MainModule::startLifetime)
        .Field("startSpeed", &MainModule::startSpeed)
        .Field("startSize", &MainModule::startSize)
        .Field("startRotation", &MainModule::startRotation)
        .Field("startColor", &MainModule::startColor)
        .Field("gravityModifier", &MainModule::gravityModifier)
        .Field("simulationSpace", &MainModule::simulationSpace)
        .Field("maxParticles", &MainModule::maxParticles);
}

void Burst::RegisterFields(TypeBuilder<Burst>& t) {
    t.Field("time", &Burst::time)
        .Field("count", &Burst::count)
        .Field("cycleCount", &Burst::cycleCount)
        .Field("repeatInterval", &Burst::repeatInterval)
        .Field("probability", &Burst::probability);
}

void EmissionModule::RegisterFields(TypeBuilder<EmissionModule>& t) {
    t.Field("enabled", &EmissionModule::enabled)
        .Field("rateOverTime", &EmissionModule::rateOverTime)
        .Field("bursts", &EmissionModule::bursts);
}

void ShapeModule::RegisterFields(TypeBuilder<ShapeModule>& t) {
    t.Field("enabled", &ShapeModule::enabled)
        .Field("shapeType", &ShapeModule::shapeType)
        .Field("angle", &ShapeModule::angle)
        .Field("radius", &ShapeModule::radius)
        .Field("scale", &ShapeModule::scale);
}

void ColorOverLifetimeModule::RegisterFields(TypeBuilder<ColorOverLifetimeModule>& t) {
    t.Field("enabled", &ColorOverLifetimeModule::enabled).Field("color", &ColorOverLifetimeModule::color);
}

void SizeOverLifetimeModule::RegisterFields(TypeBuilder<SizeOverLifetimeModule>& t) {
    t.Field("enabled", &SizeOverLifetimeModule::enabled).Field("size", &SizeOverLifetimeModule::size);
}

void VelocityOverLifetimeModule::RegisterFields(TypeBuilder<VelocityOverLifetimeModule>& t) {
    t.Field("enabled", &VelocityOverLifetimeModule::enabled)
        .Field("speedModifier", &VelocityOverLifetimeModule::speedModifier);
}

void RotationOverLifetimeModule::RegisterFields(TypeBuilder<RotationOverLifetimeModule>& t) {
    t.Field("enabled", &RotationOverLifetimeModule::enabled)
        .Field("angularVelocity", &RotationOverLifetimeModule::angularVelocity);
}

// The number of draws depends on the shape: three for a sphere, hemisphere or box, two for a cone,
// none when disabled. Switching shapes therefore shifts what later draws from the same seed
// receive.
void ShapeModule::Sample(ParticleRandom& random, Vector3& position, Vector3& direction) const {
    if (!enabled) {
        position = Vector3::zero();
        direction = Vector3::forward();
        return;
    }
    switch (shapeType) {
        case ParticleSystemShapeType::Sphere:
        case ParticleSystemShapeType::Hemisphere: {
            Vector3 d = random.onUnitSphere();
            // Mirroring the lower half keeps the length at 1 (a z of -0.6 becomes 0.6) and needs
            // no second draw.
            if (shapeType == ParticleSystemShapeType::Hemisphere)
                d.z = std::fabs(d.z);
            direction = d;
            // Volume grows with the cube of the radius, so the cube root spreads points evenly: a
            // draw of 0.125 lands at half the radius, which encloses an eighth of the ball.
            position = d * (radius * std::cbrt(random.value()));
            return;
        }
        case ParticleSystemShapeType::Box:
            // `scale` holds full edge lengths: a scale.x of 4 gives x from -2 to 2.
            position = Vector3(random.Range(-0.5f, 0.5f) * scale.x, random.Range(-0.5f, 0.5f) * scale.y,
                               random.Range(-0.5f, 0.5f) * scale.z);
            direction = Vector3::forward();
            return;
        case ParticleSystemShapeType::Cone:
        default: {
            // The spread grows with the distance from the axis, so the cone's edge leaves at
            // `angle` and its centre straight ahead.
            const Vector2 u = random.insideUnitCircle();
            // The tangent runs towards infinity at 90 degrees, hence the limit of 89; a negative
            // angle counts as 0.
            const float spread = std::tan(Mathf::Clamp(angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
            position = Vector3(u.x * radius, u.y * radius, 0);
            // With angle 45 the spread is 1, so u = (1, 0) leaves at 45 degrees and u = (0.5, 0)
            // at about 27. Normalizing keeps the spread from changing the start speed.
            direction = Vector3(u.x * spread, u.y * spread, 1).normalized();
            return;
        }
    }
}

}  // namespace platform
