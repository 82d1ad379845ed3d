#pragma once
// A hit stop on one body: after an optional delay the body is frozen in place (no velocity,
// kinematic) for a while and then gets back the exact velocities it had. A cool-down of
// 1 − duration seconds, counted from each accepted request, keeps requests from piling up.
// The owner calls ManualUpdate with its step's delta time.

#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

class HitStopPlayer {
public:
    explicit HitStopPlayer(platform::Ref<platform::Rigidbody> rigidbody);
    // The colliders are copied; the resume enables each of them.
    HitStopPlayer(platform::Ref<platform::Rigidbody> rigidbody,
                  const std::vector<platform::Ref<platform::Collider>>& colliders);

    bool playing() const { return _playing; }

    // Seconds. Ignored during the cool-down; while a hit stop runs it only re-arms the cool-down.
    void Play(float duration, float delay);
    void ManualUpdate(float deltaTime);

private:
    void StopBody();
    void ResumeBody();
    void SetColliderActive(bool active);

    const platform::Ref<platform::Rigidbody> _rigidbody;
    const std::vector<platform::Ref<platform::Collider>> _colliders;
    bool _playing = false;
    platform::Vector3 _angularVelocityForResume;
    platform::Vector3 _velocityForResume;
    float _interval = 0;
    float _delay = 0;
    float _duration = 0;
    bool _stopping = false;
};
