#include "game/world/PlayerView.h"

// The wall callback captures a handle to the view rather than `this` plus a clean-up in
// OnDestroy: the collision handler is a separate component that may outlive the view, and the
// handle needs no agreement on which of the two is destroyed first.

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {
const char* const kJumpState = "Sample_Jump";
}

void PlayerView::RegisterFields(TypeBuilder<PlayerView>& t) {
    t.Field("_animator", &PlayerView::_animator)
        .Field("_rigidbody", &PlayerView::_rigidbody)
        .Field("_trigger", &PlayerView::_trigger)
        .Field("_collisionHandler", &PlayerView::_collisionHandler)
        .Field("_spine", &PlayerView::_spine);
}

void PlayerView::Initialize() {
    if (!_collisionHandler) {
        Log::Error("[PlayerView] Initialize: _collisionHandler is not set; wall contacts are not reported");
        return;
    }
    _collisionHandler->Setup<GateView>();
    // The handler may outlive this view (it is a component of its own); the handle goes empty then.
    Ref<PlayerView> self(this);
    _collisionHandler->onEnterComponent = [self](Ref<Component> component) {
        Ref<GateView> gate = component.As<GateView>();
        if (self && gate)
            self->_hitGates.push_back(gate);
    };
}

void PlayerView::SetEnableRagdoll(bool enable) {
    // The fall turns the root with the pelvis body; the way back to the animated character puts
    // it upright as it stood when the fall began, or every later pose would be tumbled with it.
    const bool standUp = !enable && _ragdoll;
    if (enable && !_ragdoll)
        _standingRotation = transform().localRotation();
    _ragdoll = enable;
    if (_animator)
        _animator->enabled(!enable);
    if (_rigidbody)
        _rigidbody->isKinematic(!enable);
    if (standUp)
        transform().localRotation(_standingRotation);
}

void PlayerView::SetMotionTime(float normalizedTime) {
    _motionTime = normalizedTime;
    if (_animator && _animator->enabled())
        _animator->Play(kJumpState, 0, normalizedTime);
}

void PlayerView::AddForce(Vector3 force) {
    if (_rigidbody && !_rigidbody->isKinematic())
        _rigidbody->AddForce(force);
}

void PlayerView::ManualLateUpdate() {
    _hitGates.clear();
}

Vector3 PlayerView::GetPosition() const {
    return _spine ? _spine->position() : transform().position();
}
