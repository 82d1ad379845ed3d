/*
 * Tests points against a rectangle centred on the local origin.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

#include "platform/assets/TypeRegistry.h"

namespace platform {

void BoxCollider2D::RegisterFields(TypeBuilder<BoxCollider2D>& t) {
    t.Inherit<Collider2D>().Field("_size", &BoxCollider2D::_size);
}

bool BoxCollider2D::ContainsLocal(Vector2 local) const {
    // Edges count as inside: at width 1, x = 0.5 passes.
    return std::fabs(local.x) <= _size.x * 0.5f && std::fabs(local.y) <= _size.y * 0.5f;
}

}  // namespace platform
