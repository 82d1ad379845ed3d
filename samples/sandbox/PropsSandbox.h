#pragma once
// Sandbox: switches its prop shooters on at start, and keeps the camera rig on its target with
// the game's camera tracker (one smoothing step per physics step), shaking it once at start.

#include <memory>
#include <vector>

#include "game/effects/CameraView.h"
#include "game/effects/PropShooter.h"
#include "kit/presentations/CameraTracker.h"
#include "platform/core/Behaviour.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class PropsSandbox : public platform::Behaviour {
public:
    void Start() override;
    void FixedUpdate() override;
    static void RegisterFields(platform::TypeBuilder<PropsSandbox>& t);

private:
    std::vector<platform::Ref<PropShooter>> _shooters;
    platform::Ref<CameraView> _camera;
    platform::Ref<platform::Transform> _target;
    std::unique_ptr<Corvix::Scripts::Presentations::CameraTracker> _tracker;
};
