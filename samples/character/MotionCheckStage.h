#pragma once
// Drives the motion-check scene: puts the character template on the stage, hands its animator
// to the scene's MotionChecker and requests one run a set time in (what a debug menu would do).

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace platform {
template <class T>
class TypeBuilder;
}
namespace Corvix::Scripts::Debugs {
class MotionChecker;
}

class MotionCheckStage final : public platform::Behaviour {
public:
    void Start() override;
    void Update() override;

    platform::Ref<platform::SceneObject> character() const { return _player; }

    static void RegisterFields(platform::TypeBuilder<MotionCheckStage>& t);

private:
    platform::Ref<platform::SceneObject> _character;  // the template
    platform::Ref<Corvix::Scripts::Debugs::MotionChecker> _checker;
    float _executeAtSeconds = 0.5f;

    platform::Ref<platform::SceneObject> _player;
    bool _requested = false;
};
