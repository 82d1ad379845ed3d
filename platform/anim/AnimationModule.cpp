/*
 * Keeps the list of animators that have joined a scene and steps them in joining order. The list
 * holds plain pointers and owns nothing, so an animator has to remove itself before it is
 * destroyed.
 */
#include "platform/anim/AnimationModule.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/ModuleCatalog.h"
#include "platform/core/Scene.h"

namespace platform {

namespace {
const bool kRegistered = ModuleCatalog::Register<AnimationModule>("Animation", ModuleOrder::Animation);
}

AnimationModule::AnimationModule(Scene&) {
    (void)kRegistered;
    _animators.reserve(16);
}

AnimationModule* AnimationModule::Of(Scene& scene) {
    return scene.GetModule<AnimationModule>();
}

void AnimationModule::Animate(float dt) {
    // Updating an animator runs no game code, so the list cannot change under the loop.
    for (std::size_t i = 0; i < _animators.size(); ++i)
        if (_animators[i]->isActiveAndEnabled())
            _animators[i]->Update(dt);
}

// The search keeps an animator that joins twice from being advanced twice in one frame.
void AnimationModule::Add(Animator& animator) {
    if (std::find(_animators.begin(), _animators.end(), &animator) == _animators.end())
        _animators.push_back(&animator);
}

// Keeps the order of the rest; removing an animator that is not listed does nothing.
void AnimationModule::Remove(Animator& animator) {
    _animators.erase(std::remove(_animators.begin(), _animators.end(), &animator), _animators.end());
}

}  // namespace platform
