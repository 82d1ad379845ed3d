/*
 * Keeps a capsule's dimensions and hands them out, raw and unscaled, as a single primitive. Each
 * setter stores its value unchecked and then marks the shape dirty, even when the value is the
 * same.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/assets/TypeRegistry.h"

namespace platform {

void CapsuleCollider::center(Vector3 value) {
    _center = value;
    MarkShapeDirty();
}

void CapsuleCollider::radius(float value) {
    _radius = value;
    MarkShapeDirty();
}

void CapsuleCollider::height(float value) {
    _height = value;
    MarkShapeDirty();
}

void CapsuleCollider::direction(int value) {
    _direction = value;
    MarkShapeDirty();
}

// Appends without clearing `out`. An out-of-range direction passes through as it is, so readers
// must clamp it, as Collider::bounds does.
void CapsuleCollider::GetPrimitives(std::vector<ShapePrimitive>& out) const {
    ShapePrimitive p;
    p.kind = ShapePrimitive::Kind::Capsule;
    p.center = _center;
    p.radius = _radius;
    p.height = _height;
    p.direction = _direction;
    out.push_back(p);
}

void CapsuleCollider::RegisterFields(TypeBuilder<CapsuleCollider>& t) {
    t.Inherit<Collider>()
        .Field("_center", &CapsuleCollider::_center)
        .Field("_radius", &CapsuleCollider::_radius)
        .Field("_height", &CapsuleCollider::_height)
        .Field("_direction", &CapsuleCollider::_direction);
}

}  // namespace platform
