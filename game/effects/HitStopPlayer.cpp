/*
 * Runs a freeze as a small countdown machine. Play only arms the timers; ManualUpdate counts them
 * down, calls StopBody once when the delay has run out and ResumeBody when the duration has. A
 * missing body is skipped while the timing goes on.
 */
#include "game/effects/HitStopPlayer.h"

#include <algorithm>

// The freeze keeps the listed colliders enabled (it calls the same toggle with true): a frozen
// body still blocks and still reports its contacts, and the resume enables them either way.

HitStopPlayer::HitStopPlayer(platform::Ref<platform::Rigidbody> rigidbody)
    : _rigidbody(std::move(rigidbody)) {}

HitStopPlayer::HitStopPlayer(platform::Ref<platform::Rigidbody> rigidbody,
                             const std::vector<platform::Ref<platform::Collider>>& colliders)
    : _rigidbody(std::move(rigidbody)), _colliders(colliders) {}

void HitStopPlayer::Play(float duration, float delay) {
    if (_interval > 0)
        return;
    // A duration of 0.2 gives a cool-down of 0.8 s; 1 or more gives none, and then only _playing
    // holds back further requests.
    _interval = std::max(1 - duration, 0.0f);
    if (_playing)
        return;
    _playing = true;
    _delay = delay;
    _duration = duration;
}

void HitStopPlayer::ManualUpdate(float deltaTime) {
    _interval -= deltaTime;
    if (!_playing)
        return;
    _delay -= deltaTime;
    if (_delay > 0)
        return;
    if (!_stopping) {
        _stopping = true;
        StopBody();
    }
    // The step that ends the delay already counts here: Play(0.5, 0.25) with steps of 0.25 freezes
    // in the first step and resumes in the second.
    _duration -= deltaTime;
    if (_duration > 0)
        return;
    ResumeBody();
    _stopping = false;
    _playing = false;
}

void HitStopPlayer::StopBody() {
    if (_rigidbody) {
        // Both velocities must be saved before they are zeroed.
        _angularVelocityForResume = _rigidbody->angularVelocity();
        _velocityForResume = _rigidbody->velocity();
        _rigidbody->angularVelocity(platform::Vector3::zero());
        _rigidbody->velocity(platform::Vector3::zero());
        _rigidbody->isKinematic(true);
    }
    SetColliderActive(true);
}

void HitStopPlayer::ResumeBody() {
    if (_rigidbody) {
        _rigidbody->angularVelocity(_angularVelocityForResume);
        _rigidbody->velocity(_velocityForResume);
        _rigidbody->isKinematic(false);
    }
    SetColliderActive(true);
}

void HitStopPlayer::SetColliderActive(bool active) {
    for (const auto& collider : _colliders)
        if (collider)
            collider->enabled(active);
}
