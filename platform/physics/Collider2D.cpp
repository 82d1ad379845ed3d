#include "platform/physics/Collider2D.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Transform.h"

namespace platform {

void Collider2D::RegisterFields(TypeBuilder<Collider2D>& t) {
    t.Field("_offset", &Collider2D::_offset);
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    if (!isActiveAndEnabled())
        return false;
    // Into the object's space at its own depth, so a tilted or scaled object tilts the shape.
    const Vector3 local =
        transform().InverseTransformPoint({worldPoint.x, worldPoint.y, transform().position().z});
    return ContainsLocal({local.x - _offset.x, local.y - _offset.y});
}

}  // namespace platform
