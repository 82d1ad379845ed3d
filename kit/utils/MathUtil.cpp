#include "kit/utils/MathUtil.h"

#include <cmath>

// The perpendicular to the plane is the offset's normal part, negated. Going through the offset's
// in-plane direction instead (and keeping only that part) was rejected: that direction is zero
// for a point on the normal line through the plane's point, and dividing by it gave NaN there.

namespace Corvix::Scripts::Utils {

using platform::Vector2;
using platform::Vector3;

Vector3 MathUtil::CalcIntersectOnPlane(Vector3 position, Vector3 direction, const Math::MPlane& plane) {
    const Vector3 n = plane.normal;
    const float s = (Vector3::Dot(n, plane.onPoint) - Vector3::Dot(n, position)) / Vector3::Dot(n, direction);
    return position + direction * s;
}

Vector3 MathUtil::CalcOrthographicProjectionVector(Vector3 vector, Vector3 axis) {
    return axis * (Vector3::Dot(axis, vector) / axis.sqrMagnitude());
}

Vector3 MathUtil::CalcOrthogonalToPlaneVector(Vector3 point, const Math::MPlane& plane) {
    const Vector3 n = plane.normal;
    const Vector3 v = point - plane.onPoint;
    return n * (-Vector3::Dot(n, v) / n.sqrMagnitude());
}

float MathUtil::CalcTriangle2DArea(Vector2 v1, Vector2 v2, Vector2 v3) {
    const float a = (v2 - v1).magnitude();
    const float b = (v3 - v2).magnitude();
    const float c = (v1 - v3).magnitude();
    const float s = (a + b + c) * 0.5f;
    return std::sqrt((s - c) * ((s - b) * (s * (s - a))));
}

}  // namespace Corvix::Scripts::Utils
