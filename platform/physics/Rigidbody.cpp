/*
 * Holds a body's settings and passes changes on to the Bullet world while the body is in one. Two
 * pointers decide the path: _world receives notices of changed settings or shape, and _entry gives
 * direct access to the Bullet body. Without an entry, velocities are kept in the object's own
 * fields and poses come from the transform. Enabling joins the world and disabling leaves it,
 * except that a ragdoll may hold a limb out and add it later itself.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Ragdoll.h"

namespace platform {

Rigidbody::~Rigidbody() {
    if (_world)
        _world->RemoveBody(*this, false);
}

// Only settings are listed; velocities, world pointers and ragdoll links are runtime state and
// stay out.
void Rigidbody::RegisterFields(TypeBuilder<Rigidbody>& t) {
    t.Field("_mass", &Rigidbody::_mass)
        .Field("_isKinematic", &Rigidbody::_isKinematic)
        .Field("_useGravity", &Rigidbody::_useGravity)
        .Field("_drag", &Rigidbody::_drag)
        .Field("_angularDrag", &Rigidbody::_angularDrag)
        .Field("_constraints", &Rigidbody::_constraints)
        .Field("_centerOfMass", &Rigidbody::_centerOfMass)
        .Field("_automaticCenterOfMass", &Rigidbody::_automaticCenterOfMass);
}

void Rigidbody::centerOfMass(Vector3 value) {
    _centerOfMass = value;
    // Cleared before the world is told, so the notice finds the explicit centre already in force.
    _automaticCenterOfMass = false;
    if (_world)
        _world->BodyShapeChanged(*this);
}

void Rigidbody::automaticCenterOfMass(bool value) {
    _automaticCenterOfMass = value;
    if (_world)
        _world->BodyShapeChanged(*this);
}

void Rigidbody::OnEnable() {
    // Ragdoll clears this flag and adds the body itself, either when the figure goes dynamic or
    // when it releases its limbs.
    if (_heldOut)
        return;
    if (auto* world = detail::BulletWorld::For(*this))
        world->AddBody(*this);
}

void Rigidbody::OnDisable() {
    Leave();
}

void Rigidbody::Leave() {
    if (_world)
        _world->RemoveBody(*this, true);
}

void Rigidbody::mass(float value) {
    // Written as a negated test so that NaN is refused along with 0 and negatives; the old mass
    // then stays.
    if (!(value > 0)) {
        Log::Error(
            Str("[Physics] Rigidbody of '", sceneObject().name(), "': mass ", value, " must be above 0"));
        return;
    }
    _mass = value;
    if (_world)
        _world->BodySettingsChanged(*this);
}

void Rigidbody::isKinematic(bool value) {
    if (_isKinematic == value)
        return;
    // Stored before the calls below because Ragdoll::Follow reads isKinematic back to choose the
    // figure's state.
    _isKinematic = value;
    if (_world)
        _world->BodySettingsChanged(*this);
    if (_ragdoll)
        _ragdoll->MainBodyChanged();
}

void Rigidbody::useGravity(bool value) {
    _useGravity = value;
    if (_world)
        _world->BodySettingsChanged(*this);
}

void Rigidbody::drag(float value) {
    _drag = value < 0 ? 0 : value;
}
void Rigidbody::angularDrag(float value) {
    _angularDrag = value < 0 ? 0 : value;
}

void Rigidbody::constraints(RigidbodyConstraints value) {
    _constraints = value;
    if (_world)
        _world->BodySettingsChanged(*this);
}

Vector3 Rigidbody::velocity() const {
    // While the body is simulated Bullet holds the current value; _velocity is only what was last
    // set or gathered outside.
    if (_entry)
        return detail::FromBt(_entry->rb()->getLinearVelocity());
    return _velocity;
}

void Rigidbody::velocity(Vector3 value) {
    _velocity = value;
    if (!_entry)
        return;
    _entry->rb()->setLinearVelocity(detail::ToBt(value));
    // Bullet does not move a sleeping body, so a new velocity would have no effect until something
    // else woke it.
    if (!_isKinematic)
        _entry->rb()->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    if (_entry)
        return detail::FromBt(_entry->rb()->getAngularVelocity());
    return _angularVelocity;
}

void Rigidbody::angularVelocity(Vector3 value) {
    _angularVelocity = value;
    if (!_entry)
        return;
    _entry->rb()->setAngularVelocity(detail::ToBt(value));
    if (!_isKinematic)
        _entry->rb()->activate(true);
}

Vector3 Rigidbody::position() const {
    // A dynamic body answers with the simulation's pose, a kinematic one with the transform that
    // drives it.
    if (_entry && !_isKinematic)
        return detail::FromBt(_entry->BodyPose().getOrigin());
    return transform().position();
}

void Rigidbody::position(Vector3 value) {
    transform().position(value);
    if (_entry && !_isKinematic) {
        btTransform pose = _entry->BodyPose();
        pose.setOrigin(detail::ToBt(value));
        _entry->SetBodyPose(pose);
        // Bullet interpolates from this second pose, so it must jump too or the body could appear
        // to slide from its old place.
        _entry->rb()->setInterpolationWorldTransform(pose);
        _entry->rb()->activate(true);
        _entry->written = false;
    }
}

Quaternion Rigidbody::rotation() const {
    if (_entry && !_isKinematic)
        return detail::FromBt(_entry->BodyPose().getRotation());
    return transform().rotation();
}

void Rigidbody::rotation(Quaternion value) {
    transform().rotation(value);
    if (_entry && !_isKinematic) {
        btTransform pose = _entry->BodyPose();
        // Only the rotation is replaced; the origin is kept, so position() gives the same point
        // afterwards.
        pose.setRotation(detail::ToBt(value));
        _entry->SetBodyPose(pose);
        _entry->rb()->setInterpolationWorldTransform(pose);
        _entry->rb()->activate(true);
        _entry->written = false;
    }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (_isKinematic)
        return;
    if (!_entry) {
        // Outside a world only instant changes can be kept; they apply when the body joins.
        if (mode == ForceMode::Impulse)
            _velocity += force / _mass;
        // With mass 2, an impulse of 10 adds 5 to the kept velocity, while a velocity change of 10
        // adds the full 10.
        if (mode == ForceMode::VelocityChange)
            _velocity += force;
        return;
    }
    btRigidBody* rb = _entry->rb();
    const btVector3 f = detail::ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass when it integrates, so multiplying here cancels that:
            // acceleration 3 on mass 2 becomes force 6, which again gives 3.
            rb->applyCentralForce(f * _mass);
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Bullet's force and impulse calls apply the linear factor themselves, but
            // setLinearVelocity does not; without it here, an axis with factor 0 would start
            // moving.
            rb->setLinearVelocity(rb->getLinearVelocity() + f * rb->getLinearFactor());
            break;
    }
    rb->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    // Unlike AddForce, nothing is kept for a body outside a world, whatever the mode.
    if (_isKinematic || !_entry)
        return;
    btRigidBody* rb = _entry->rb();
    const btVector3 t = detail::ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse tensor gives the world-space inertia, which turns the
            // acceleration into a torque: inertia 4 about an axis and acceleration 3 need torque
            // 12.
            rb->applyTorque(rb->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            rb->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor());
            break;
    }
    rb->activate(true);
}

bool Rigidbody::IsSleeping() const {
    // A body that merely wants to deactivate still counts as awake, and one outside a world is
    // never asleep.
    return _entry && _entry->rb()->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (_entry && !_isKinematic)
        _entry->rb()->activate(true);
}

void Rigidbody::Sleep() {
    if (!_entry || _isKinematic)
        return;
    // Cleared first, so that no leftover motion resumes when the body is woken.
    _entry->rb()->setLinearVelocity(btVector3(0, 0, 0));
    _entry->rb()->setAngularVelocity(btVector3(0, 0, 0));
    _entry->rb()->setActivationState(ISLAND_SLEEPING);
}

}  // namespace platform
