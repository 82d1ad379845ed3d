/*
 * Holds the hinge's angle range, changing both ends together, and reports accepted changes through
 * MarkChanged.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {

void HingeJoint::RegisterFields(TypeBuilder<HingeJoint>& t) {
    t.Inherit<Joint>()
        .Field("_useLimits", &HingeJoint::_useLimits)
        .Field("_minAngle", &HingeJoint::_minAngle)
        .Field("_maxAngle", &HingeJoint::_maxAngle);
}

void HingeJoint::useLimits(bool value) {
    _useLimits = value;
    MarkChanged();
}

void HingeJoint::SetLimits(float minDegrees, float maxDegrees) {
    // The test is negated as a whole so that a NaN at either end is refused. Equal ends such as
    // 30..30 pass, and a refused pair leaves both old angles standing.
    if (!(minDegrees >= -180.0f && maxDegrees <= 180.0f && minDegrees <= maxDegrees)) {
        Log::Error(Str("[Physics] HingeJoint on '", sceneObject().name(), "': limits ", minDegrees, "..",
                       maxDegrees, " must lie in -180..180 with min <= max"));
        return;
    }
    _minAngle = minDegrees;
    _maxAngle = maxDegrees;
    MarkChanged();
}

}  // namespace platform
