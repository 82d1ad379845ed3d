#pragma once

#include "platform/physics/Joint.h"

namespace platform {

// A ball joint whose swing is held inside an elliptic cone around `axis` and whose twist about
// `axis` is held within ±twistLimit: shoulders, hips, the neck. The cone stiffens over the last
// fifth of each range, so a limb pressed against its rim by a steady load rests at four fifths
// of the limit; only a blow reaches the limit itself.
class ConeTwistJoint final : public Joint {
public:
    JointKind kind() const override { return JointKind::ConeTwist; }

    // Degrees, each in [0, 180]: the swing about `secondaryAxis`, the swing about the third axis
    // (axis × secondaryAxis) and the twist either way. Other values are refused with a logged error.
    float swing1Limit() const { return _swing1Limit; }
    void swing1Limit(float degrees);
    float swing2Limit() const { return _swing2Limit; }
    void swing2Limit(float degrees);
    float twistLimit() const { return _twistLimit; }
    void twistLimit(float degrees);

    static void RegisterFields(TypeBuilder<ConeTwistJoint>& t);

private:
    float _swing1Limit = 45.0f;
    float _swing2Limit = 45.0f;
    float _twistLimit = 20.0f;
};

}  // namespace platform
