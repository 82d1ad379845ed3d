#pragma once
// The particle phase of one live scene: every particle system on an active object is stepped
// once per frame with the frame's scaled time, after the routines and the animators (so a
// system played from a routine or an Update emits in the same frame) and before rendering.
// Systems join while enabled; the module is one of the engine's fixed modules.

#include <vector>

#include "platform/core/SceneModule.h"

namespace platform {

class Scene;
class ParticleSystem;

class ParticlesModule final : public SceneModule {
public:
    explicit ParticlesModule(Scene& scene);

    // The scene's module; null for a scene that is not live.
    static ParticlesModule* Of(Scene& scene);

    void Animate(float dt) override;

    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    const std::vector<ParticleSystem*>& systems() const { return _systems; }

private:
    std::vector<ParticleSystem*> _systems;
};

}  // namespace platform
