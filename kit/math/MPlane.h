#pragma once
// A plane given by a point on it and a normal. The normal keeps the length it was given:
// nothing here needs it to be a unit vector.

#include "platform/core/MathTypes.h"

namespace Corvix::Scripts::Math {

class MPlane {
public:
    MPlane(platform::Vector3 onPoint, platform::Vector3 normal);

    // onPoint + normal: the tip of the normal drawn from the plane's point.
    platform::Vector3 normalPoint() const;

    const platform::Vector3 onPoint;
    const platform::Vector3 normal;
};

}  // namespace Corvix::Scripts::Math
