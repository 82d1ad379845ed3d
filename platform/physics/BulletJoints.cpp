#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"

// A constraint is made when both of its bodies are in the world and dropped before either
// leaves, rather than kept with a body outside the world: Bullet's solver reads the bodies of
// every constraint it holds, and a body removed from the world must not be one of them.

namespace platform::detail {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Bullet's own defaults for a hinge's limit: the last tenth of the range stiffens into it, and
// three tenths of an overshoot are corrected per step.
constexpr float kLimitSoftness = 0.9f;
constexpr float kLimitBias = 0.3f;
constexpr int kJointSolverIterations = 40;
// A cone held hard at its rim makes a limb lying against it shiver; one that stiffens over the
// last fifth of its range lets it settle. Relaxation 1: the cone fights a push past its rim in full.
constexpr float kConeSoftness = 0.8f;
constexpr float kConeRelaxation = 1.0f;

float Clamp180(float degrees) {
    return std::isfinite(degrees) ? std::clamp(degrees, -180.0f, 180.0f) : 0.0f;
}

BodyEntry* EntryOf(const Rigidbody* body, const BulletWorld* world) {
    if (!body || !body->isActiveAndEnabled())
        return nullptr;
    return BulletWorld::EntryOfBody(*body, world);
}

}  // namespace

BodyEntry* BulletWorld::EntryOfBody(const Rigidbody& body, const BulletWorld* world) {
    return body._world == world ? body._entry : nullptr;
}

const Rigidbody* BodyEntry::group() const {
    return rigidbody ? rigidbody->_group.get() : nullptr;
}

SceneObject& BodyEntry::messageTarget() const {
    const Rigidbody* g = group();
    return g ? g->sceneObject() : rigidbody->sceneObject();
}

void BulletWorld::AddJoint(Joint& joint) {
    if (joint._entry)
        return;
    auto entry = std::make_unique<JointEntry>();
    entry->joint = &joint;
    joint._entry = entry.get();
    joint._world = this;
    _joints.push_back(std::move(entry));
    _jointsDirty = true;
}

void BulletWorld::RemoveJoint(Joint& joint) {
    JointEntry* entry = joint._entry;
    if (!entry)
        return;
    DropConstraint(*entry);
    joint._entry = nullptr;
    joint._world = nullptr;
    auto it = std::find_if(_joints.begin(), _joints.end(), [entry](auto& p) { return p.get() == entry; });
    if (it != _joints.end())
        _joints.erase(it);
}

void BulletWorld::JointChanged(Joint& joint) {
    if (!joint._entry)
        return;
    joint._entry->dirty = true;
    _jointsDirty = true;
}

void BulletWorld::DropConstraint(JointEntry& entry) {
    if (entry.constraint) {
        _dynamics->removeConstraint(entry.constraint.get());
        entry.constraint.reset();
        // The pair may collide again now that nothing ties it.
        if (entry.own)
            entry.own->rb()->activate(true);
        if (entry.connected)
            entry.connected->rb()->activate(true);
    }
    entry.own = nullptr;
    entry.connected = nullptr;
}

void BulletWorld::DropConstraintsOf(const BodyEntry* body) {
    for (auto& j : _joints)
        if (j->constraint && (j->own == body || j->connected == body)) {
            DropConstraint(*j);
            _jointsDirty = true;
        }
}

void BulletWorld::RebuildJoints() {
    _jointsDirty = false;
    for (auto& j : _joints) {
        Joint& joint = *j->joint;
        BodyEntry* own = nullptr;
        Ref<Rigidbody> ownBody = joint.sceneObject().GetComponent<Rigidbody>();
        if (ownBody) {
            own = EntryOf(ownBody.get(), this);
        } else if (!j->reportedNoBody) {
            j->reportedNoBody = true;
            Log::Error(Str("[Physics] Joint on '", joint.sceneObject().name(),
                           "' does nothing: its object has no Rigidbody"));
        }
        BodyEntry* connected = nullptr;
        bool wantsConnected = static_cast<bool>(joint._connectedBody);
        if (wantsConnected)
            connected = EntryOf(joint._connectedBody.get(), this);
        bool ready = own && (!wantsConnected || connected);
        if (j->constraint && !j->dirty && ready && j->own == own && j->connected == connected)
            continue;
        DropConstraint(*j);
        j->dirty = false;
        if (!ready)
            continue;
        j->own = own;
        j->connected = connected;
        BuildConstraint(*j);
    }
}

void BulletWorld::BuildConstraint(JointEntry& entry) {
    Joint& joint = *entry.joint;
    btRigidBody& a = *entry.own->rb();
    btRigidBody& b = entry.connected ? *entry.connected->rb() : btTypedConstraint::getFixedBody();
    // Both frames in the bodies' own frames, then in those of their centres of mass, where
    // Bullet keeps them.
    const btTransform local = ToBt(joint.FrameOrigin(), joint.FrameRotation());
    btTransform frameB = ToBt(joint._referencePosition, joint._referenceRotation) * local;
    if (entry.connected)
        frameB = entry.connected->toCenter * frameB;
    const btTransform frameA = entry.own->toCenter * local;
    if (joint.kind() == JointKind::Hinge) {
        const auto& hinge = static_cast<const HingeJoint&>(joint);
        // Bullet turns a hinge about its frame's z axis: the joint's x, y, z become Bullet's z, x, y.
        auto toHinge = [](const btTransform& f) {
            const btMatrix3x3& m = f.getBasis();
            btMatrix3x3 basis;
            const btVector3 x = m.getColumn(0), y = m.getColumn(1), z = m.getColumn(2);
            basis.setValue(y.x(), z.x(), x.x(), y.y(), z.y(), x.y(), y.z(), z.z(), x.z());
            return btTransform(basis, f.getOrigin());
        };
        auto c = std::make_unique<btHingeConstraint>(a, b, toHinge(frameA), toHinge(frameB));
        if (hinge.useLimits()) {
            float lo = Clamp180(hinge.minAngle());
            float hi = std::max(lo, Clamp180(hinge.maxAngle()));
            // No bounce off a limit: a limb that swings into it stays there, as a body would.
            c->setLimit(lo * kDegToRad, hi * kDegToRad, kLimitSoftness, kLimitBias, 0.0f);
        }
        entry.constraint = std::move(c);
    } else {
        const auto& cone = static_cast<const ConeTwistJoint&>(joint);
        auto span = [](float degrees) { return std::clamp(Clamp180(degrees), 0.0f, 180.0f) * kDegToRad; };
        auto c = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
        // Bullet's first span limits the swing about the frame's z, the second about its y.
        c->setLimit(span(cone.swing2Limit()), span(cone.swing1Limit()), span(cone.twistLimit()),
                    kConeSoftness, kLimitBias, kConeRelaxation);
        entry.constraint = std::move(c);
    }
    // A chain of limbs under the weight of a falling body needs more solver passes than the
    // world's contacts do; ten let knees and elbows fold past their limits on landing.
    entry.constraint->setOverrideNumSolverIterations(kJointSolverIterations);
    _dynamics->addConstraint(entry.constraint.get(), true);
    a.activate(true);
    if (entry.connected)
        b.activate(true);
}

}  // namespace platform::detail
