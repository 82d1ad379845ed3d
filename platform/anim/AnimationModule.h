#pragma once
// The animation phase of one live scene: every enabled animator is updated once per frame with
// the frame's scaled time, after the routines and before LateUpdate. Animators join while
// enabled; the module is one of the engine's fixed modules.

#include <vector>

#include "platform/core/SceneModule.h"

namespace platform {

class Scene;
class Animator;

class AnimationModule final : public SceneModule {
public:
    explicit AnimationModule(Scene& scene);

    // The scene's module; null for a scene that is not live.
    static AnimationModule* Of(Scene& scene);

    void Animate(float dt) override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    const std::vector<Animator*>& animators() const { return _animators; }

private:
    std::vector<Animator*> _animators;
};

}  // namespace platform
