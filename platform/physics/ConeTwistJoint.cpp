/*
 * Guards the three angular limits of the joint. Each setter passes its value through one shared
 * range check, stores it only if accepted, then calls MarkChanged so that a world holding the
 * joint hears of it. Registration binds the members themselves, not the setters.
 */
#include "platform/physics/ConeTwistJoint.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {
namespace {

bool InRange(const ConeTwistJoint& joint, const char* what, float degrees) {
    // NaN fails both comparisons and is refused like any other bad value; 0 and 180 themselves
    // pass.
    if (degrees >= 0.0f && degrees <= 180.0f)
        return true;
    Log::Error(Str("[Physics] ConeTwistJoint on '", joint.sceneObject().name(), "': ", what, " ", degrees,
                   " must lie in 0..180"));
    return false;
}

}  // namespace

void ConeTwistJoint::RegisterFields(TypeBuilder<ConeTwistJoint>& t) {
    t.Inherit<Joint>()
        .Field("_swing1Limit", &ConeTwistJoint::_swing1Limit)
        .Field("_swing2Limit", &ConeTwistJoint::_swing2Limit)
        .Field("_twistLimit", &ConeTwistJoint::_twistLimit);
}

void ConeTwistJoint::swing1Limit(float degrees) {
    if (!InRange(*this, "swing1Limit", degrees))
        return;
    _swing1Limit = degrees;
    MarkChanged();
}

void ConeTwistJoint::swing2Limit(float degrees) {
    if (!InRange(*this, "swing2Limit", degrees))
        return;
    _swing2Limit = degrees;
    MarkChanged();
}

void ConeTwistJoint::twistLimit(float degrees) {
    if (!InRange(*this, "twistLimit", degrees))
        return;
    _twistLimit = degrees;
    MarkChanged();
}

}  // namespace platform
