#pragma once
// A body moved by the simulation (dynamic) or by its transform (kinematic). Its shape is made of
// the colliders on its object and on the objects below it (down to the next body).
// Values set before the body joins a live scene are kept and applied when it does.

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/physics/PhysicsEnums.h"

namespace platform {

template <class T>
class TypeBuilder;

class Ragdoll;
namespace detail {
struct BodyEntry;
class BulletWorld;
}  // namespace detail

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    // Kilograms, above 0.
    float mass() const { return _mass; }
    void mass(float value);
    // A kinematic body follows its transform and pushes dynamic bodies; forces do not move it.
    bool isKinematic() const { return _isKinematic; }
    void isKinematic(bool value);
    bool useGravity() const { return _useGravity; }
    void useGravity(bool value);
    // Metres per second, world space, of the centre of mass.
    Vector3 velocity() const;
    void velocity(Vector3 value);
    // Radians per second, world space.
    Vector3 angularVelocity() const;
    void angularVelocity(Vector3 value);
    // Per second: each step divides the velocity by (1 + drag·dt).
    float drag() const { return _drag; }
    void drag(float value);
    float angularDrag() const { return _angularDrag; }
    void angularDrag(float value);
    RigidbodyConstraints constraints() const { return _constraints; }
    void constraints(RigidbodyConstraints value);
    // The point the body turns about and gravity pulls at, in its object's local space (scaled
    // with it). Setting it turns automaticCenterOfMass off.
    Vector3 centerOfMass() const { return _centerOfMass; }
    void centerOfMass(Vector3 value);
    // On: the centre is the volume-weighted middle of the body's solid colliders, found again
    // whenever they change. Off (the default): centerOfMass, the object's origin unless set.
    bool automaticCenterOfMass() const { return _automaticCenterOfMass; }
    void automaticCenterOfMass(bool value);

    // The body's pose; setting it moves the transform as well (a teleport).
    Vector3 position() const;
    void position(Vector3 value);
    Quaternion rotation() const;
    void rotation(Quaternion value);
    void MovePosition(Vector3 value) { position(value); }
    void MoveRotation(Quaternion value) { rotation(value); }

    // Ignored by kinematic bodies. Wakes a sleeping body.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(TypeBuilder<Rigidbody>& t);

private:
    friend class detail::BulletWorld;
    friend class Ragdoll;
    friend struct detail::BodyEntry;
    void Leave();

    float _mass = 1.0f;
    bool _isKinematic = false;
    bool _useGravity = true;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    Vector3 _centerOfMass;
    bool _automaticCenterOfMass = false;
    // Kept while the body is outside a world.
    Vector3 _velocity;
    Vector3 _angularVelocity;
    detail::BodyEntry* _entry = nullptr;
    detail::BulletWorld* _world = nullptr;
    // Set by a ragdoll for its bodies: the body whose object receives their contact messages.
    // Bodies of one group never collide with each other.
    Ref<Rigidbody> _group;
    // A ragdoll keeps its limb bodies out of the world while the figure is animated.
    bool _heldOut = false;
    // Told when isKinematic changes, so the figure switches with its main body.
    Ragdoll* _ragdoll = nullptr;
};

}  // namespace platform
