/*
 * Starts the prop shooters and drives a camera tracker. The shooters come first in Start, so they
 * run even when the camera or target is missing. In that case no tracker is made and FixedUpdate
 * does nothing.
 */
#include "samples/sandbox/PropsSandbox.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void PropsSandbox::RegisterFields(platform::TypeBuilder<PropsSandbox>& t) {
    t.Field("_shooters", &PropsSandbox::_shooters)
        .Field("_camera", &PropsSandbox::_camera)
        .Field("_target", &PropsSandbox::_target);
}

void PropsSandbox::Start() {
    for (const auto& shooter : _shooters)
        if (shooter) {
            shooter->Setup();
            shooter->SetActiveThrow(true);
        }
    if (!_camera || !_target) {
        platform::Log::Error("[PropsSandbox] camera tracking off: _camera or _target is not set");
        return;
    }
    _tracker =
        std::make_unique<Corvix::Scripts::Presentations::CameraTracker>(*_camera.get(), *_target.get());
    // The tracker gets the camera's starting offset from the target: a camera at (0, 5, -8) and a
    // target at (0, 1, 0) give (0, 4, -8). Placing the camera in the scene thus sets the framing.
    _tracker->Setup(_camera->transform().position() - _target->position());
    _tracker->SetSpeed(3);
    _tracker->FocusImmediately();
    _tracker->Shake(0.15f, 0.1f);
}

void PropsSandbox::FixedUpdate() {
    if (_tracker)
        _tracker->ManualUpdate(platform::Time::fixedDeltaTime());
}
