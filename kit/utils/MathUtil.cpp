#include "kit/utils/MathUtil.h"

#include <cmath>

// The foot of the perpendicular is found through the in-plane part of the offset rather than
// by subtracting the normal part directly; callers rely on these exact results (and on the
// division by zero for a point on the normal line), so the longer route is kept on purpose.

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
    const Vector3 p0 = plane.onPoint;
    const Vector3 v = point - p0;
    const Vector3 inPlane = Vector3::Cross(Vector3::Cross(n, v), n);
    // Divided by hand: Vector3::normalized() would turn a tiny in-plane part into zero.
    const Vector3 u = inPlane / inPlane.magnitude();
    const Vector3 q = CalcOrthographicProjectionVector(v, u);
    return p0 + q - point;
}

float MathUtil::CalcTriangle2DArea(Vector2 v1, Vector2 v2, Vector2 v3) {
    const float a = (v2 - v1).magnitude();
    const float b = (v3 - v2).magnitude();
    const float c = (v1 - v3).magnitude();
    const float s = (a + b + c) * 0.5f;
    return std::sqrt((s - c) * ((s - b) * (s * (s - a))));
}

}  // namespace Corvix::Scripts::Utils
