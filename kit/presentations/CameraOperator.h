#pragma once
// Moves a camera sideways over the horizontal plane through a target, so that its line of sight
// meets the target: at once, as an eased move, or as a track of a moving point that tightens
// towards the end of a time span. Rotation and height are never changed.
//
// The operator must outlive the routines it hands out. A camera that looks horizontally never
// meets the target's plane and gives non-finite positions; callers keep away from that.

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/routines/Routine.h"
#include "platform/tween/Ease.h"

namespace Corvix::Scripts::Presentations {

class CameraOperator {
public:
    // `camera` is the camera or any component on its object; its transform is what moves.
    explicit CameraOperator(const platform::Component& camera);

    bool operating() const { return _operating; }
    // Call once per frame with the frame's delta time while CoTrackDownCamera runs.
    void ManualUpdate(float deltaTime);
    platform::Vector3 GetPosition() const;

    // Follows getPositionDelegate() for `duration` seconds of ManualUpdate time, closing a growing
    // share (up to 15 %) of the sideways error each pass. Never ends while ManualUpdate is not
    // called.
    platform::Routine CoTrackDownCamera(std::function<platform::Vector3()> getPositionDelegate,
                                        float duration);
    // An eased move to look at `targetPosition`, over `duration` seconds of game time. Eases that
    // overshoot are cut at the end points.
    platform::Routine CoFocusCamera(platform::Vector3 targetPosition, float duration, platform::Ease ease);
    void FocusCameraImmediately(platform::Vector3 targetPosition);

private:
    platform::Vector3 CalcOffsetVectorFromCamera(platform::Vector3 target) const;
    bool HasCamera(const char* operation) const;

    const platform::Ref<platform::Transform> _camera;
    float _deltaTime = 0;
    bool _operating = false;
};

}  // namespace Corvix::Scripts::Presentations
