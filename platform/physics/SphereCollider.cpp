/*
 * Stores a sphere's centre and radius, marks the collider's shape dirty when either is set, and
 * hands them out as one primitive.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/assets/TypeRegistry.h"

namespace platform {

void SphereCollider::center(Vector3 value) {
    _center = value;
    MarkShapeDirty();
}

void SphereCollider::radius(float value) {
    _radius = value;
    MarkShapeDirty();
}

// Adds to what out already holds; the values go out as stored, without the object's scale.
void SphereCollider::GetPrimitives(std::vector<ShapePrimitive>& out) const {
    ShapePrimitive p;
    p.kind = ShapePrimitive::Kind::Sphere;
    p.center = _center;
    p.radius = _radius;
    out.push_back(p);
}

void SphereCollider::RegisterFields(TypeBuilder<SphereCollider>& t) {
    t.Inherit<Collider>()
        .Field("_center", &SphereCollider::_center)
        .Field("_radius", &SphereCollider::_radius);
}

}  // namespace platform
