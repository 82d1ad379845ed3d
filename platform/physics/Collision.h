#pragma once
// What a contact callback is told. Records are values: they may be kept after the callback.

#include <array>

#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"

namespace platform {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct ContactPoint {
    Vector3 point;
    // Points away from the other collider, towards the receiver of the record.
    Vector3 normal;
    // Negative while the two shapes overlap.
    float separation = 0;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// A solid contact as seen from one side. `sceneObject` is the other side's body object, or the
// other collider's object when that collider has no body.
struct Collision {
    static constexpr int kMaxContacts = 8;

    Ref<SceneObject> sceneObject;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<Transform> transform;
    // At most kMaxContacts; an exit record has none.
    int contactCount = 0;
    std::array<ContactPoint, kMaxContacts> contacts{};

    const ContactPoint& GetContact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    // Only mesh colliders have triangles and texture coordinates: -1 and (0, 0) here.
    int triangleIndex = -1;
    Vector2 textureCoord;
    Vector3 barycentricCoordinate;
};

}  // namespace platform
