#pragma once
// Drives the character scene: puts the character template on the stage and scrubs it through its
// jump by the clock (the way the game holds it at a chosen motion time every frame), with
// re-coloured copies of the same template dancing around it.

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"

namespace platform {
template <class T>
class TypeBuilder;
}

// One dancer: where it stands, which way it looks (degrees about +y, 0 = facing +z), the state it
// loops and the material that replaces the template's suit.
struct StageDancer {
    platform::Vector3 position;
    float yawDegrees = 0;
    std::string state = "Dancing";
    platform::Ref<platform::Material> suit;
    static void RegisterFields(platform::TypeBuilder<StageDancer>& t);
};

class CharacterStage final : public platform::Behaviour {
public:
    void Start() override;
    void Update() override;

    // The motion time shown `seconds` into the scene: 0 → 1 over a period, held briefly at each
    // end, then back 1 → 0.
    float MotionTimeAt(float seconds) const;

    static void RegisterFields(platform::TypeBuilder<CharacterStage>& t);

private:
    platform::Ref<platform::SceneObject> _character;  // the template
    std::string _state = "Sample_Jump";
    float _periodSeconds = 3;
    float _holdSeconds = 0.4f;
    float _playerYawDegrees = 0;
    platform::Ref<platform::Material> _suit;  // the template's suit material, swapped on dancers
    std::vector<StageDancer> _dancers;

    platform::Ref<platform::Animator> _player;
};
