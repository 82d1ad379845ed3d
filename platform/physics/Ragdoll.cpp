#include "platform/physics/Ragdoll.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"

// The limbs leave the world while animated instead of staying in it as kinematic bodies of their
// own: one compound keeps the animated character a single body, so its contacts, its mass and
// the game's view of "the character's body" stay what they are without a ragdoll.
// The animation's velocities are measured here from the poses seen at physics steps, not taken
// from the animator: bones may also be moved by code, and only their transforms tell.

namespace platform {
namespace {

// A pose unchanged for longer than this is standing still.
constexpr float kStillAfterSteps = 1.5f;

Vector3 AngularVelocity(Quaternion from, Quaternion to, float seconds) {
    Quaternion d = to * Quaternion::Inverse(from);
    if (d.w < 0)
        d = Quaternion(-d.x, -d.y, -d.z, -d.w);
    const float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (s < 1e-7f)
        return {};
    const float angle = 2.0f * std::atan2(s, d.w);
    return Vector3(d.x, d.y, d.z) * (angle / (s * seconds));
}

}  // namespace

Ragdoll::~Ragdoll() {
    // The figure is being taken apart: only forget it, add nothing to the world.
    for (Part& p : _limbs)
        if (p.body) {
            p.body->_group = {};
            p.body->_heldOut = false;
        }
    if (_main) {
        _main->_group = {};
        if (_main->_ragdoll == this)
            _main->_ragdoll = nullptr;
    }
}

Ref<Rigidbody> Ragdoll::limb(int index) const {
    if (index < 0 || index >= limbCount())
        return {};
    return _limbs[static_cast<std::size_t>(index)].body;
}

void Ragdoll::OnEnable() {
    Gather();
    Follow();
}

void Ragdoll::OnDisable() {
    Release();
}

void Ragdoll::SetRagdoll(bool enable) {
    if (!_main) {
        Log::Error(Str("[Physics] Ragdoll on '", sceneObject().name(), "': no Rigidbody on its object"));
        return;
    }
    _main->isKinematic(!enable);
    Follow();
}

void Ragdoll::MainBodyChanged() {
    Follow();
}

void Ragdoll::Gather() {
    Release();
    _main = GetComponent<Rigidbody>();
    if (!_main) {
        Log::Error(Str("[Physics] Ragdoll on '", sceneObject().name(), "': no Rigidbody on its object"));
        return;
    }
    _main->_ragdoll = this;
    _main->_group = _main;
    _mainPart = Part{};
    _mainPart.body = _main;
    for (const Ref<Joint>& joint : GetComponentsInChildren<Joint>(true)) {
        Ref<Rigidbody> body = joint->sceneObject().GetComponent<Rigidbody>();
        if (!body || body == _main)
            continue;
        if (std::any_of(_limbs.begin(), _limbs.end(), [&](const Part& p) { return p.body == body; }))
            continue;
        body->_group = _main;
        // A limb turns about the middle of its colliders, not about the bone's root.
        body->automaticCenterOfMass(true);
        Part part;
        part.body = body;
        _limbs.push_back(part);
    }
    FindPelvis();
    // Limbs that joined the world on their own are in neither state yet: the first Follow
    // always moves them.
    _limbsIn = _main->isKinematic();
    _gathered = true;
}

void Ragdoll::Release() {
    for (Part& p : _limbs) {
        if (!p.body)
            continue;
        Rigidbody& body = *p.body;
        body._group = {};
        if (body._heldOut) {
            body._heldOut = false;
            if (body.isActiveAndEnabled())
                if (auto* world = detail::BulletWorld::For(body))
                    world->AddBody(body);
        }
    }
    _limbs.clear();
    if (_main) {
        _main->_group = {};
        if (_main->_ragdoll == this)
            _main->_ragdoll = nullptr;
    }
    _main = {};
    _pelvis = {};
    _gathered = false;
}

// Read from the hierarchy, not from the joints: an instantiated figure's joints may still name
// the template's bodies when the ragdoll is first enabled.
void Ragdoll::FindPelvis() {
    Transform* pelvis = nullptr;
    for (const Part& limb : _limbs) {
        Transform* parent = limb.body ? limb.body->transform().parent() : nullptr;
        if (!parent || parent == &transform() || parent->sceneObject().GetComponent<Rigidbody>())
            continue;  // hangs from the main body's object itself, or from another limb
        Transform* up = parent->parent();
        while (up && up != &transform() && !up->sceneObject().GetComponent<Rigidbody>())
            up = up->parent();
        if (up != &transform())
            continue;
        if (pelvis && parent != pelvis)
            return;  // limbs hang from more than one bone: the object itself is the pelvis
        pelvis = parent;
    }
    if (!pelvis)
        return;
    _pelvis = Ref<Transform>(pelvis);
    if (_pelvisRecorded)
        return;
    _pelvisRecorded = true;
    const Quaternion inverse = Quaternion::Inverse(transform().rotation());
    _pelvisPosition = inverse * (pelvis->position() - transform().position());
    _pelvisRotation = inverse * pelvis->rotation();
}

void Ragdoll::SeatPelvis() {
    if (!_pelvis)
        return;
    const Vector3 position = _pelvis->position();
    const Quaternion rotation = _pelvis->rotation();
    const Quaternion seated = rotation * Quaternion::Inverse(_pelvisRotation);
    _main->rotation(seated);
    _main->position(position - seated * _pelvisPosition);
    _pelvis->SetPositionAndRotation(position, rotation);
}

const Transform& Ragdoll::PoseOf(const Part& part) const {
    if (&part == &_mainPart && _pelvis)
        return *_pelvis;
    return part.body->transform();
}

void Ragdoll::Follow() {
    if (!_gathered || !_main)
        return;
    const bool dynamic = !_main->isKinematic();
    if (dynamic == _limbsIn)
        return;
    _limbsIn = dynamic;
    if (!dynamic) {
        for (Part& p : _limbs) {
            if (!p.body)
                continue;
            p.body->_heldOut = true;
            if (p.body->_world)
                p.body->_world->RemoveBody(*p.body, true);
            p.samples = 0;
        }
        _mainPart.samples = 0;
        return;
    }
    // Measured before the seat moves the main body's object.
    Vector3 mainLinear, mainAngular;
    Velocities(_mainPart, mainLinear, mainAngular);
    SeatPelvis();
    Vector3 linear, angular;
    for (Part& p : _limbs) {
        if (!p.body)
            continue;
        Rigidbody& body = *p.body;
        Velocities(p, linear, angular);
        body._heldOut = false;
        body.isKinematic(false);
        body.velocity(linear);
        body.angularVelocity(angular);
        if (body.isActiveAndEnabled())
            if (auto* world = detail::BulletWorld::For(body))
                world->AddBody(body);
    }
    _main->velocity(mainLinear);
    _main->angularVelocity(mainAngular);
}

void Ragdoll::FixedUpdate() {
    if (_limbsIn || !_main)
        return;
    const float now = Time::fixedTime();
    Sample(_mainPart, now);
    for (Part& p : _limbs)
        if (p.body)
            Sample(p, now);
}

void Ragdoll::Sample(Part& part, float now) {
    const Transform& t = PoseOf(part);
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    if (part.samples > 0 && position == part.lastPosition && rotation == part.lastRotation)
        return;
    part.previousPosition = part.lastPosition;
    part.previousRotation = part.lastRotation;
    part.previousTime = part.lastTime;
    part.lastPosition = position;
    part.lastRotation = rotation;
    part.lastTime = now;
    part.samples = std::min(part.samples + 1, 2);
}

// From the last pose seen to the present one when the bone moved since; otherwise the last
// movement seen, unless the bone has stood still since then.
void Ragdoll::Velocities(const Part& part, Vector3& linear, Vector3& angular) const {
    linear = {};
    angular = {};
    if (!part.body || part.samples == 0)
        return;
    const float now = Time::fixedTime();
    const float step = Time::fixedDeltaTime();
    const Transform& t = PoseOf(part);
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    if (position != part.lastPosition || rotation != part.lastRotation) {
        float span = now - part.lastTime;
        if (span < step * 0.5f)
            span = step;
        linear = (position - part.lastPosition) / span;
        angular = AngularVelocity(part.lastRotation, rotation, span);
        return;
    }
    if (part.samples < 2 || now - part.lastTime > step * kStillAfterSteps)
        return;
    const float span = std::max(part.lastTime - part.previousTime, step * 0.5f);
    linear = (part.lastPosition - part.previousPosition) / span;
    angular = AngularVelocity(part.previousRotation, part.lastRotation, span);
}

}  // namespace platform
