#pragma once
// Base of the collider shapes. A collider on the object of a Rigidbody, or below it, is part of
// that body's shape; a collider with no body above it is static and follows its own transform.
// A collider takes part in physics while it is enabled on an active object of a live scene.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"

namespace platform {

class PhysicMaterial;
class Rigidbody;
template <class T>
class TypeBuilder;

namespace detail {
struct ColliderEntry;
class BulletWorld;
}  // namespace detail

// One convex piece of a collider, in the collider object's local space before scaling.
struct ShapePrimitive {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 halfExtents;  // Box
    float radius = 0;     // Sphere, Capsule
    float height = 0;     // Capsule: end to end, caps included
    int direction = 1;    // Capsule: 0 = x, 1 = y, 2 = z
};

class Collider : public Component {
public:
    Collider() = default;
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void isTrigger(bool value);
    // Empty: the default surface (PhysicMaterial::kDefaultFriction, no bounce).
    const Ref<PhysicMaterial>& sharedMaterial() const { return _sharedMaterial; }
    void sharedMaterial(Ref<PhysicMaterial> material);
    Ref<PhysicMaterial> material() const { return _sharedMaterial; }
    void material(Ref<PhysicMaterial> m) { sharedMaterial(std::move(m)); }

    // World-space axis-aligned box around the shape, from the current transform.
    Bounds bounds() const;
    // The body this collider belongs to while it takes part in physics; empty otherwise.
    Ref<Rigidbody> attachedRigidbody() const;

    // The convex pieces of this collider (local space, unscaled).
    virtual void GetPrimitives(std::vector<ShapePrimitive>& out) const = 0;

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(TypeBuilder<Collider>& t);

protected:
    // Subclasses call this when their geometry changes.
    void MarkShapeDirty();

private:
    friend class detail::BulletWorld;
    void Leave();

    bool _isTrigger = false;
    Ref<PhysicMaterial> _sharedMaterial;
    detail::ColliderEntry* _entry = nullptr;
    detail::BulletWorld* _world = nullptr;
};

}  // namespace platform
