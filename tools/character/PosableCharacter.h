#pragma once
// The character instantiated for an authoring tool and posed at a motion time of one animator
// state, the way the game poses it (play the state at that time, update by zero).

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class PosableCharacter {
public:
    // Instantiates the template at `characterPath` in the running scene; false with `error` set
    // when it is missing, has no Animator on its root, or its controller lacks `state` on layer 0.
    bool Load(const std::string& characterPath, const std::string& state, std::string& error);
    // Does nothing before a successful Load.
    void Pose(float normalizedTime);

    platform::SceneObject* character() const { return _character.get(); }
    platform::Animator* animator() const { return _animator.get(); }

private:
    platform::Ref<platform::SceneObject> _character;
    platform::Ref<platform::Animator> _animator;
    std::string _state;
};
