#include "platform/physics/Joint.h"

#include <cmath>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Rigidbody.h"

// The connected side's frame is not a field of its own (an anchor and axes per body, as some
// engines have): it follows from the reference pose, so the two frames always coincide at the
// pose a figure was authored in, and a file cannot describe a joint that starts out broken.

namespace platform {
namespace {

Vector3 Perpendicular(Vector3 x, Vector3 hint) {
    Vector3 y = hint - x * Vector3::Dot(hint, x);
    if (y.magnitude() < 1e-4f) {
        // The hint lies along the axis: any perpendicular will do, chosen the same way each time.
        Vector3 other = std::fabs(x.x) < 0.9f ? Vector3::right() : Vector3::up();
        y = Vector3::Cross(Vector3::Cross(x, other), x);
    }
    return y.normalized();
}

// The rotation whose columns are the basis x, y, z (orthonormal, right-handed in the math sense).
Quaternion FromBasis(Vector3 x, Vector3 y, Vector3 z) {
    float trace = x.x + y.y + z.z;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = Quaternion((y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s);
    } else if (x.x > y.y && x.x > z.z) {
        float s = std::sqrt(1.0f + x.x - y.y - z.z) * 2.0f;
        q = Quaternion(0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s);
    } else if (y.y > z.z) {
        float s = std::sqrt(1.0f + y.y - x.x - z.z) * 2.0f;
        q = Quaternion((y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s);
    } else {
        float s = std::sqrt(1.0f + z.z - x.x - y.y) * 2.0f;
        q = Quaternion((z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s);
    }
    return q.normalized();
}

}  // namespace

Joint::~Joint() {
    if (_world)
        _world->RemoveJoint(*this);
}

void Joint::RegisterFields(TypeBuilder<Joint>& t) {
    t.Field("_connectedBody", &Joint::_connectedBody)
        .Field("_anchor", &Joint::_anchor)
        .Field("_axis", &Joint::_axis)
        .Field("_secondaryAxis", &Joint::_secondaryAxis);
}

void Joint::OnEnable() {
    if (!_referenced)
        CaptureReference();
    if (auto* world = detail::BulletWorld::For(*this))
        world->AddJoint(*this);
}

void Joint::OnDisable() {
    Leave();
}

void Joint::Leave() {
    if (_world)
        _world->RemoveJoint(*this);
}

void Joint::connectedBody(Ref<Rigidbody> body) {
    if (body && &body->sceneObject() == &sceneObject()) {
        Log::Error(Str("[Physics] Joint on '", sceneObject().name(), "': cannot connect a body to itself"));
        return;
    }
    _connectedBody = std::move(body);
    CaptureReference();
    MarkChanged();
}

void Joint::anchor(Vector3 value) {
    _anchor = value;
    MarkChanged();
}

void Joint::axis(Vector3 value) {
    if (value.magnitude() < 1e-6f) {
        Log::Error(Str("[Physics] Joint on '", sceneObject().name(), "': axis must not be zero"));
        return;
    }
    _axis = value;
    MarkChanged();
}

void Joint::secondaryAxis(Vector3 value) {
    _secondaryAxis = value;
    MarkChanged();
}

Vector3 Joint::FrameOrigin() const {
    return Vector3::Scale(_anchor, transform().lossyScale());
}

Quaternion Joint::FrameRotation() const {
    Vector3 x = _axis.magnitude() < 1e-6f ? Vector3::right() : _axis.normalized();
    Vector3 y = Perpendicular(x, _secondaryAxis);
    return FromBasis(x, y, Vector3::Cross(x, y));
}

void Joint::CaptureReference() {
    _referenced = true;
    const Transform& own = transform();
    Vector3 p = own.position();
    Quaternion q = own.rotation();
    if (_connectedBody) {
        const Transform& other = _connectedBody->transform();
        Quaternion inv = Quaternion::Inverse(other.rotation());
        _referencePosition = inv * (p - other.position());
        _referenceRotation = inv * q;
    } else {
        _referencePosition = p;
        _referenceRotation = q;
    }
}

void Joint::MarkChanged() {
    if (_world)
        _world->JointChanged(*this);
}

}  // namespace platform
