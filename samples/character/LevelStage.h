#pragma once
// Drives the level preview scene: one baked level with one of its walls brought up close, and the
// character standing at the origin holding the pose that wall was cut for (shifted by an offset,
// to see a wrong pose against the hole). Nothing moves: it is for looking at walls.

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class LevelStage final : public platform::Behaviour {
public:
    void Start() override;
    void Update() override;

    // The motion time the character holds; valid after Start.
    float motionTime() const { return _motionTime; }

    static void RegisterFields(platform::TypeBuilder<LevelStage>& t);

private:
    platform::Ref<platform::SceneObject> _character;  // templates
    platform::Ref<platform::SceneObject> _level;
    int _wallIndex = 0;   // in wall order, from 0
    float _wallZ = 1.0f;  // where that wall stands, metres along +z
    float _timeOffset = 0;

    platform::Ref<platform::Animator> _player;
    float _motionTime = 0;
};
