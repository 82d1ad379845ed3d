#pragma once

#include "platform/physics/Joint.h"

namespace platform {

// Turns about one axis. The angle, in degrees, is this body's turn about `axis` relative to the
// connected body, counted from the reference pose, positive as Quaternion::AngleAxis turns.
class HingeJoint final : public Joint {
public:
    JointKind kind() const override { return JointKind::Hinge; }

    bool useLimits() const { return _useLimits; }
    void useLimits(bool value);
    // Degrees, within [-180, 180] and min ≤ max; other values are refused with a logged error.
    float minAngle() const { return _minAngle; }
    float maxAngle() const { return _maxAngle; }
    void SetLimits(float minDegrees, float maxDegrees);

    static void RegisterFields(TypeBuilder<HingeJoint>& t);

private:
    bool _useLimits = true;
    float _minAngle = -90.0f;
    float _maxAngle = 90.0f;
};

}  // namespace platform
