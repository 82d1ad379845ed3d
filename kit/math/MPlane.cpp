/*
 * Stores a plane's point and normal unchanged and derives a second point from them.
 */
#include "kit/math/MPlane.h"

namespace Corvix::Scripts::Math {

MPlane::MPlane(platform::Vector3 onPoint_, platform::Vector3 normal_) : onPoint(onPoint_), normal(normal_) {}

platform::Vector3 MPlane::normalPoint() const {
    return onPoint + normal;
}

}  // namespace Corvix::Scripts::Math
