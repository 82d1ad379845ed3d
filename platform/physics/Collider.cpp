/*
 * Links a collider to its scene's physics world and computes its world bounds. Enabling adds it to
 * the world, disabling or destruction removes it, and shape changes are passed on only while
 * `_world` is set. The bounds need no world, just the primitives and the transform.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

Collider::~Collider() {
    // The subclass part is already destroyed here, so nothing reached from this call may use
    // GetPrimitives.
    if (_world)
        _world->RemoveCollider(*this, false);
}

void Collider::RegisterFields(TypeBuilder<Collider>& t) {
    t.Field("_isTrigger", &Collider::_isTrigger).Field("_sharedMaterial", &Collider::_sharedMaterial);
}

void Collider::OnEnable() {
    if (auto* world = detail::BulletWorld::For(*this))
        world->AddCollider(*this);
}

void Collider::OnDisable() {
    Leave();
}

void Collider::Leave() {
    if (_world)
        _world->RemoveCollider(*this, true);
}

void Collider::isTrigger(bool value) {
    if (_isTrigger == value)
        return;
    _isTrigger = value;
    MarkShapeDirty();
}

void Collider::sharedMaterial(Ref<PhysicMaterial> m) {
    if (m.get() == _sharedMaterial.get())
        return;
    _sharedMaterial = std::move(m);
    // Pairs at rest skip their narrow phase while nothing they read changes; the surface is
    // read from the material, so a swap must make them look again.
    PhysicMaterial::Changed();
}

void Collider::MarkShapeDirty() {
    if (_world)
        _world->ColliderChanged(*this);
}

Ref<Rigidbody> Collider::attachedRigidbody() const {
    // Reports the body as the world last resolved it, without searching the parents.
    if (!_entry || !_entry->body)
        return {};
    return Ref<Rigidbody>(_entry->body->rigidbody);
}

Bounds Collider::bounds() const {
    std::vector<ShapePrimitive> parts;
    GetPrimitives(parts);
    const Transform& t = transform();
    Vector3 scale = t.lossyScale();
    Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    Quaternion q = t.rotation();
    Vector3 axes[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
    Bounds out;
    bool first = true;
    for (const ShapePrimitive& p : parts) {
        // The centre takes the signed scale, so mirroring flips it: x = 1 at scale -2 lands at -2.
        // Sizes use the absolute scale.
        Vector3 c = t.position() + q * Vector3::Scale(p.center, scale);
        Vector3 local;  // half sizes along the object's axes
        switch (p.kind) {
            case ShapePrimitive::Kind::Box:
                local = Vector3::Scale(p.halfExtents, s);
                break;
            case ShapePrimitive::Kind::Sphere: {
                // A sphere stays round, so the largest axis wins: radius 0.5 at scale (1, 2, 3)
                // gives 1.5.
                float r = std::fabs(p.radius) * std::max(s.x, std::max(s.y, s.z));
                local = {r, r, r};
                break;
            }
            case ShapePrimitive::Kind::Capsule: {
                int d = std::clamp(p.direction, 0, 2);
                float r = std::fabs(p.radius) * std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
                local = {r, r, r};
                // The half height never drops below the radius: at unit scale, radius 0.5 and
                // height 0.6 give 0.5, not 0.3.
                local[d] = std::max(std::fabs(p.height) * s[d] * 0.5f, r);
                break;
            }
        }
        Vector3 e;
        // Projects the rotated box onto each world axis: half sizes of 1 turned 45° about z reach
        // about 1.41 in x.
        for (int i = 0; i < 3; ++i)
            e[i] = std::fabs(axes[0][i]) * local.x + std::fabs(axes[1][i]) * local.y +
                   std::fabs(axes[2][i]) * local.z;
        Bounds b(c, e * 2.0f);
        if (first) {
            out = b;
            first = false;
        } else {
            out.Encapsulate(b);
        }
    }
    if (first)
        out = Bounds(t.position(), Vector3::zero());
    return out;
}

}  // namespace platform
