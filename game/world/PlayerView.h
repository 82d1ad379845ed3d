#pragma once
// The character the player steers: it stays at the origin and shows the pose at one point of the
// jump motion; it collects the walls its body touches and switches between animated (kinematic
// body, animator posing) and ragdoll (animator off, physics moving the body).

#include <vector>

#include "game/world/GateView.h"
#include "kit/views/CollisionHandler.h"
#include "kit/views/TriggerHandler.h"
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class PlayerView final : public platform::Behaviour {
public:
    // Once: makes the collision handler report walls into hitGates.
    void Initialize();
    void SetEnableRagdoll(bool enable);
    // Holds the pose at `normalizedTime` of the jump (0 start, 1 end); ignored in ragdoll.
    void SetMotionTime(float normalizedTime);
    // A continuous force for this step; ignored while animated.
    void AddForce(platform::Vector3 force);
    // End of a physics-step update: the contacts have been read.
    void ManualLateUpdate();
    // The spine's world position.
    platform::Vector3 GetPosition() const;

    // One entry per contact begin since the last ManualLateUpdate; repeats are the same wall.
    const std::vector<platform::Ref<GateView>>& hitGates() const { return _hitGates; }
    // The last value SetMotionTime received (0 before the first call), also while in ragdoll.
    float motionTime() const { return _motionTime; }
    // True from SetEnableRagdoll(true) until SetEnableRagdoll(false), which stands the root up
    // again in the rotation it had when the ragdoll began (the position is the caller's).
    bool ragdoll() const { return _ragdoll; }
    // The animator that poses the character; its object is the root of the limbs.
    platform::Ref<platform::Animator> animator() const { return _animator; }

    static void RegisterFields(platform::TypeBuilder<PlayerView>& t);

private:
    platform::Ref<platform::Animator> _animator;
    platform::Ref<platform::Rigidbody> _rigidbody;
    platform::Ref<Corvix::Scripts::Views::TriggerHandler> _trigger;
    platform::Ref<Corvix::Scripts::Views::CollisionHandler> _collisionHandler;
    platform::Ref<platform::Transform> _spine;
    std::vector<platform::Ref<GateView>> _hitGates;
    float _motionTime = 0;
    bool _ragdoll = false;
    platform::Quaternion _standingRotation;
};
