#pragma once
// Drives the ragdoll scene: puts the character on the floor, plays its jump and, a set time in,
// lets it go as a ragdoll with a small push (the way the game drops it when a wall hits it).

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"
#include "platform/core/SceneObject.h"

namespace platform {
template <class T>
class TypeBuilder;
class Animator;
class Ragdoll;
}  // namespace platform

class RagdollStage final : public platform::Behaviour {
public:
    void Start() override;
    void Update() override;

    // The character collapsed: it is a ragdoll and its animator is off.
    bool hasFallen() const { return _fallen; }
    platform::Ref<platform::SceneObject> character() const { return _player; }

    static void RegisterFields(platform::TypeBuilder<RagdollStage>& t);

private:
    void Fall();

    platform::Ref<platform::SceneObject> _character;  // the template
    std::string _state = "Sample_Jump";
    float _fallAtSeconds = 1;
    // Metres per second added to the pelvis as it lets go.
    platform::Vector3 _push;

    platform::Ref<platform::SceneObject> _player;
    bool _fallen = false;
};
