#include "platform/particles/ParticlesModule.h"

#include <algorithm>

#include "platform/core/ModuleCatalog.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"

// The particle phase rides on the Animate hook (the phase after the routines, given the frame's
// scaled time) rather than a hook of its own: particles need exactly that time and that place
// in the frame, and ModuleOrder::Particles puts them after the animators.

namespace platform {

namespace {
const bool kRegistered = ModuleCatalog::Register<ParticlesModule>("Particles", ModuleOrder::Particles);
}

ParticlesModule::ParticlesModule(Scene&) {
    (void)kRegistered;
    _systems.reserve(64);
}

ParticlesModule* ParticlesModule::Of(Scene& scene) {
    return scene.GetModule<ParticlesModule>();
}

void ParticlesModule::Animate(float dt) {
    // Stepping a system runs no game code, so the list cannot change under the loop.
    for (std::size_t i = 0; i < _systems.size(); ++i)
        if (_systems[i]->isActiveAndEnabled())
            _systems[i]->Simulate(dt);
}

void ParticlesModule::Add(ParticleSystem& system) {
    if (std::find(_systems.begin(), _systems.end(), &system) == _systems.end())
        _systems.push_back(&system);
}

void ParticlesModule::Remove(ParticleSystem& system) {
    _systems.erase(std::remove(_systems.begin(), _systems.end(), &system), _systems.end());
}

}  // namespace platform
