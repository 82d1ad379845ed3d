/*
 * Registers the particle enums, the plain data structs and the two components with the
 * TypeRegistry under text names. RegisterParticleTypes is the single entry point and runs
 * RegisterParticleCodecs before its own registrations. The fields are not listed here; the
 * renderer, for one, describes its own in RegisterFields.
 */
#include "platform/assets/TypeRegistry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemRenderer.h"

namespace platform {

// Declared here rather than through a header, so a change to its name or parameters must be
// repeated on this line or the link fails.
void RegisterParticleCodecs();

void RegisterParticleTypes() {
    RegisterParticleCodecs();
    // Each row ties a text name to an enumerator. The two are separate, so renaming an enumerator
    // leaves its text as it was, and a new enumerator needs a row of its own.
    TypeRegistry::RegisterEnum<ParticleSystemCurveMode>(
        {{"Constant", ParticleSystemCurveMode::Constant},
         {"Curve", ParticleSystemCurveMode::Curve},
         {"TwoCurves", ParticleSystemCurveMode::TwoCurves},
         {"TwoConstants", ParticleSystemCurveMode::TwoConstants}});
    TypeRegistry::RegisterEnum<ParticleSystemGradientMode>(
        {{"Color", ParticleSystemGradientMode::Color},
         {"Gradient", ParticleSystemGradientMode::Gradient},
         {"TwoColors", ParticleSystemGradientMode::TwoColors},
         {"TwoGradients", ParticleSystemGradientMode::TwoGradients}});
    TypeRegistry::RegisterEnum<ParticleSystemSimulationSpace>(
        {{"Local", ParticleSystemSimulationSpace::Local}, {"World", ParticleSystemSimulationSpace::World}});
    TypeRegistry::RegisterEnum<ParticleSystemShapeType>({{"Sphere", ParticleSystemShapeType::Sphere},
                                                         {"Hemisphere", ParticleSystemShapeType::Hemisphere},
                                                         {"Cone", ParticleSystemShapeType::Cone},
                                                         {"Box", ParticleSystemShapeType::Box}});
    TypeRegistry::RegisterEnum<ParticleSystemRenderMode>(
        {{"Billboard", ParticleSystemRenderMode::Billboard}, {"Stretch", ParticleSystemRenderMode::Stretch}});
    TypeRegistry::RegisterPlain<MinMaxCurve>("MinMaxCurve");
    TypeRegistry::RegisterPlain<Gradient>("Gradient");
    TypeRegistry::RegisterPlain<MinMaxGradient>("MinMaxGradient");
    // From here on the registered names differ from the C++ ones: MainModule goes in as
    // "ParticleMainModule" and Burst as "ParticleBurst", while the curve and gradient types above
    // keep their bare names.
    TypeRegistry::RegisterPlain<MainModule>("ParticleMainModule");
    TypeRegistry::RegisterPlain<Burst>("ParticleBurst");
    TypeRegistry::RegisterPlain<EmissionModule>("ParticleEmissionModule");
    TypeRegistry::RegisterPlain<ShapeModule>("ParticleShapeModule");
    TypeRegistry::RegisterPlain<ColorOverLifetimeModule>("ParticleColorOverLifetimeModule");
    TypeRegistry::RegisterPlain<SizeOverLifetimeModule>("ParticleSizeOverLifetimeModule");
    TypeRegistry::RegisterPlain<VelocityOverLifetimeModule>("ParticleVelocityOverLifetimeModule");
    TypeRegistry::RegisterPlain<RotationOverLifetimeModule>("ParticleRotationOverLifetimeModule");
    TypeRegistry::RegisterComponent<ParticleSystem>("ParticleSystem");
    TypeRegistry::RegisterComponent<ParticleSystemRenderer>("ParticleSystemRenderer");
}

}  // namespace platform
