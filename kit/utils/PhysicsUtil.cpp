/*
 * Answers box-overlap queries and works out plane tests and a buoyancy force. The shorter overlap
 * forms fill in an identity rotation or take the box from bounds, and end in the one that queries
 * the engine. The plane test and the buoyancy share one perpendicular vector from MathUtil, whose
 * direction tells the side and whose length tells the distance.
 */
#include "kit/utils/PhysicsUtil.h"

#include <cmath>

#include "kit/utils/MathUtil.h"
#include "platform/physics/Physics.h"

namespace Corvix::Scripts::Utils {

using platform::Bounds;
using platform::Quaternion;
using platform::Vector3;

PhysicsUtil::Colliders PhysicsUtil::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation) {
    std::vector<platform::Collider*> buffer(BufferSize, nullptr);
    int n = platform::Physics::OverlapBoxNonAlloc(center, halfExtents, buffer, rotation);
    Colliders result;
    // Only the first n slots are taken; the rest of the buffer is still null and must not reach
    // the result.
    result.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        result.emplace_back(buffer[static_cast<std::size_t>(i)]);
    return result;
}

PhysicsUtil::Colliders PhysicsUtil::OverlapBox(Vector3 center, Vector3 halfExtents) {
    return OverlapBox(center, halfExtents, Quaternion::identity());
}

PhysicsUtil::Colliders PhysicsUtil::OverlapBox(const Bounds& bounds, Quaternion rotation) {
    return OverlapBox(bounds.center, bounds.extents, rotation);
}

PhysicsUtil::Colliders PhysicsUtil::OverlapBox(const Bounds& bounds) {
    return OverlapBox(bounds, Quaternion::identity());
}

PhysicsUtil::Colliders PhysicsUtil::OverlapBox(const platform::BoxCollider& boxCollider,
                                               Quaternion rotation) {
    return OverlapBox(boxCollider.bounds(), rotation);
}

PhysicsUtil::Colliders PhysicsUtil::OverlapBox(const platform::BoxCollider& boxCollider) {
    return OverlapBox(boxCollider, Quaternion::identity());
}

bool PhysicsUtil::IsUnderPlaneByOrthogonalVec(const Math::MPlane& plane, Vector3 orthogonalVec,
                                              float thickness) {
    // The vector points along the normal when the point lies below the plane. Above it, the
    // distance decides: 0.3 above with thickness 0.5 gives -0.2 and counts as under.
    return Vector3::Dot(plane.normal, orthogonalVec) > 0 || orthogonalVec.magnitude() - thickness <= 0;
}

bool PhysicsUtil::IsUnderPlane(const Math::MPlane& plane, Vector3 position, float thickness) {
    return IsUnderPlaneByOrthogonalVec(plane, MathUtil::CalcOrthogonalToPlaneVector(position, plane),
                                       thickness);
}

Vector3 PhysicsUtil::CalcBuoyancy(const Math::MPlane& waterSurface, Vector3 position, float radius, float g,
                                  float waterDensityFactor) {
    const float pi = 3.1415927f;
    Vector3 o = MathUtil::CalcOrthogonalToPlaneVector(position, waterSurface);
    float d = o.magnitude();
    if (!IsUnderPlaneByOrthogonalVec(waterSurface, o, radius))
        return Vector3::zero();
    // The root needs d to be at most 2 * radius. With radius 1 and d 1, a is 1 and v about 2.09.
    float a = std::sqrt(2 * radius * d - d * d);
    float v = pi * d * (3 * a * a + d * d) / 6;
    float k = platform::Physics::gravity().magnitude() / (-g);
    float s = (1000 - 1000 * v) * waterDensityFactor * k * k * k;
    Vector3 n = waterSurface.normal;
    return Vector3(n.x * s * v * (-g), n.y * s * v * (-g), n.z * s * v * (-g));
}

}  // namespace Corvix::Scripts::Utils
