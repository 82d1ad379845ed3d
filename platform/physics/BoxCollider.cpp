/*
 * Describes one box to the physics shape, and marks that shape dirty whenever its centre or size
 * is set.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/assets/TypeRegistry.h"

namespace platform {

void BoxCollider::center(Vector3 value) {
    _center = value;
    MarkShapeDirty();
}

void BoxCollider::size(Vector3 value) {
    _size = value;
    MarkShapeDirty();
}

void BoxCollider::GetPrimitives(std::vector<ShapePrimitive>& out) const {
    ShapePrimitive p;
    p.kind = ShapePrimitive::Kind::Box;
    p.center = _center;
    // The primitive takes half extents: a size of (2, 4, 6) becomes (1, 2, 3).
    p.halfExtents = _size * 0.5f;
    out.push_back(p);
}

void BoxCollider::RegisterFields(TypeBuilder<BoxCollider>& t) {
    t.Inherit<Collider>().Field("_center", &BoxCollider::_center).Field("_size", &BoxCollider::_size);
}

}  // namespace platform
