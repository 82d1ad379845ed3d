#pragma once
// What the presenter needs of a camera follower: keep the rig at an offset from a target, jump
// there at once, smooth towards it once per physics step, and shake the view.

#include "platform/core/MathTypes.h"

namespace Corvix::Scripts::Presentations {

class ICameraTracker {
public:
    virtual ~ICameraTracker() = default;

    // While true, ManualUpdate writes nothing: the rig stays where it is.
    virtual bool stopUpdate() const = 0;
    virtual void stopUpdate(bool value) = 0;
    // World forward direction and world position of the main camera.
    virtual platform::Vector3 forward() const = 0;
    virtual platform::Vector3 position() const = 0;

    // The rig's position minus the target's that the follower steers towards; also captures
    // the rig's current world rotation as the one to keep.
    virtual void Setup(platform::Vector3 cameraOffsetFromTarget) = 0;
    virtual void SetOffsetPositionManually(platform::Vector3 offset, float lerpValue) = 0;
    virtual void SetOffsetRotationManually(platform::Quaternion offset, float lerpValue) = 0;
    // Vertical field of view in degrees.
    virtual void SetFOV(int value) = 0;
    // Follow speed in 1/second.
    virtual void SetSpeed(float value) = 0;
    virtual void FocusImmediately() = 0;
    // One smoothing step of `deltaTime` seconds.
    virtual void ManualUpdate(float deltaTime) = 0;
    // Starts a shake of `duration` seconds and returns at once.
    virtual void Shake(float strength, float duration) = 0;
    virtual void ResetDirection() = 0;
};

}  // namespace Corvix::Scripts::Presentations
