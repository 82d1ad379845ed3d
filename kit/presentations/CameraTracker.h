#pragma once
// Keeps a camera rig at a fixed offset from a target transform. Each step closes the fraction
// k = clamp(speed x deltaTime, 0, 1) of the distance to the goal on y and z; on x the fraction
// is k scaled by how far the rig is off sideways relative to half the offset's length, so small
// sideways moves of the target barely move the camera. The rig's rotation is held fixed, and
// shakes move only the shake root below the rig root, so they never disturb the follow.
//
// The rig is three transforms: the root that the tracker moves, the shake root below it and
// the main camera below that. The tracker owns none of them; a destroyed part reads as empty.

#include <type_traits>

#include "kit/presentations/ICameraTracker.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace Corvix::Scripts::Presentations {

struct CameraRig {
    platform::Ref<platform::Transform> root;
    platform::Ref<platform::Camera> main;
    platform::Ref<platform::Transform> shakeRoot;
};

class CameraTracker final : public ICameraTracker {
public:
    CameraTracker(CameraRig camera, platform::Ref<platform::Transform> target);
    // A rig component (the game's camera view): its own transform is the root, and its `main()`
    // and `shakeRoot()` are read once, here.
    template <class View, class = std::enable_if_t<std::is_base_of_v<platform::Component, View>>>
    CameraTracker(const View& camera, platform::Transform& target)
        : CameraTracker(CameraRig{platform::Ref<platform::Transform>(camera.transform()), camera.main(),
                                  camera.shakeRoot()},
                        platform::Ref<platform::Transform>(target)) {}

    bool stopUpdate() const override { return _stopUpdate; }
    void stopUpdate(bool value) override { _stopUpdate = value; }
    platform::Vector3 forward() const override;
    platform::Vector3 position() const override;

    // The offset must not be zero; a tracker set up with a zero offset follows sideways at the
    // full rate, like y and z.
    void Setup(platform::Vector3 cameraOffsetFromTarget) override;
    // Kept for the interface; this tracker has no manual offsets.
    void SetOffsetPositionManually(platform::Vector3 offset, float lerpValue) override;
    void SetOffsetRotationManually(platform::Quaternion offset, float lerpValue) override;
    void SetFOV(int value) override;
    void SetSpeed(float value) override { _speed = value; }
    void FocusImmediately() override;
    void ManualUpdate(float deltaTime) override;
    // A position shake of the shake root along the camera's viewing direction: `strength`
    // metres at most, fading out over `duration` seconds of game time.
    void Shake(float strength, float duration) override;
    void ResetDirection() override {}

private:
    bool HasRig(const char* operation) const;

    const CameraRig _camera;
    const platform::Ref<platform::Transform> _target;
    bool _stopUpdate = false;
    platform::Vector3 _offsetPosition;
    platform::Quaternion _defaultRotation;
    float _speed = 0;
    mutable bool _reportedMissingRig = false;
};

}  // namespace Corvix::Scripts::Presentations
