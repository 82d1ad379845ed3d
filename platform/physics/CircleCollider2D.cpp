/*
 * Tests a point against a disc by comparing squared lengths, which needs no square root and counts
 * the rim as inside.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/assets/TypeRegistry.h"

namespace platform {

void CircleCollider2D::RegisterFields(TypeBuilder<CircleCollider2D>& t) {
    t.Inherit<Collider2D>().Field("_radius", &CircleCollider2D::_radius);
}

bool CircleCollider2D::ContainsLocal(Vector2 local) const {
    return local.x * local.x + local.y * local.y <= _radius * _radius;
}

}  // namespace platform
