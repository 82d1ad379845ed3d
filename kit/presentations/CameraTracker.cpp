#include "kit/presentations/CameraTracker.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"

// The rig's parts are taken as plain refs rather than as the game's camera-view component: the
// toolkit sits below the game and cannot name it. A template constructor keeps the game's call
// site as short as passing the view itself.

namespace Corvix::Scripts::Presentations {

using platform::Vector3;
using platform::Mathf::Clamp;

CameraTracker::CameraTracker(CameraRig camera, platform::Ref<platform::Transform> target)
    : _camera(std::move(camera)), _target(std::move(target)) {}

Vector3 CameraTracker::forward() const {
    return _camera.main->transform().forward();
}

Vector3 CameraTracker::position() const {
    return _camera.main->transform().position();
}

bool CameraTracker::HasRig(const char* operation) const {
    if (_camera.root && _target)
        return true;
    // Once: ManualUpdate runs every physics step.
    if (_reportedMissingRig)
        return false;
    _reportedMissingRig = true;
    platform::Log::Error(platform::Str("[CameraTracker] ", operation, " failed: the ",
                                       _camera.root ? "target" : "camera rig", " was destroyed"));
    return false;
}

void CameraTracker::Setup(Vector3 cameraOffsetFromTarget) {
    _offsetPosition = cameraOffsetFromTarget;
    if (HasRig("Setup"))
        _defaultRotation = _camera.root.get()->rotation();
}

void CameraTracker::SetOffsetPositionManually(Vector3 offset, float lerpValue) {
    (void)offset;
    (void)lerpValue;
}

void CameraTracker::SetOffsetRotationManually(platform::Quaternion offset, float lerpValue) {
    (void)offset;
    (void)lerpValue;
}

void CameraTracker::SetFOV(int value) {
    _camera.main->fieldOfView(static_cast<float>(value));
}

void CameraTracker::FocusImmediately() {
    if (!HasRig("FocusImmediately"))
        return;
    _camera.root.get()->SetPositionAndRotation(_target.get()->position() + _offsetPosition, _defaultRotation);
}

void CameraTracker::ManualUpdate(float deltaTime) {
    if (_stopUpdate || !HasRig("ManualUpdate"))
        return;
    platform::Transform& rig = *_camera.root.get();
    const Vector3 c = rig.position();
    const Vector3 t = _target.get()->position();
    const Vector3 o = _offsetPosition;
    const float k = Clamp(_speed * deltaTime, 0, 1);

    const float dx = (t.x + o.x) - c.x;
    const float halfOffset = 0.5f * o.magnitude();
    // A zero offset has no length to compare with: follow sideways at the full rate.
    const float w = halfOffset > 0 ? Clamp(std::fabs(dx) / halfOffset, 0, 1) : 1.0f;
    const float x = platform::Mathf::Lerp(c.x, c.x + dx * k, w);
    const float y = c.y + ((t.y + o.y) - c.y) * k;
    const float z = c.z + ((t.z + o.z) - c.z) * k;
    rig.SetPositionAndRotation(Vector3(x, y, z), _defaultRotation);
}

void CameraTracker::Shake(float strength, float duration) {
    if (!_camera.shakeRoot) {
        platform::Log::Error("[CameraTracker] Shake failed: the camera rig has no shake root");
        return;
    }
    const Vector3 direction = forward();
    platform::Tweens::ShakePosition(*_camera.shakeRoot.get(), duration, direction * strength, 10, 90, false,
                                    true);
}

}  // namespace Corvix::Scripts::Presentations
