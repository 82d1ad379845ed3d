#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

// Tweens advance lazily rather than strictly from the runner's hook: the hook runs after the
// routines, so a routine waiting on a tween would otherwise see its completion one frame late.
// A wait query advances the tween for the current frame first; the hook then skips it.

namespace platform {

Tween::Tween(float durationSeconds)
    : _duration(std::max(durationSeconds, 0.0f)), _lastFrame(Time::frameCount()) {}

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    _delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    _ignoreTimeScale = ignore;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    _onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    _onComplete = std::move(fn);
    return *this;
}

float Tween::elapsedSeconds() const {
    return std::clamp(_clock - _delay, 0.0f, _duration);
}

void Tween::Kill(bool complete) {
    if (!IsActive())
        return;
    if (complete) {
        Complete();
        return;
    }
    _killed = true;
}

bool Tween::keepWaiting() {
    if (_run)
        AdvanceFrame();
    return IsActive();
}

std::shared_ptr<WaitCondition> Tween::WaitForCompletion() {
    std::shared_ptr<Tween> self = weak_from_this().lock();
    // A tween made outside Tweens (not shared) cannot hand itself out; an empty condition
    // does not wait.
    if (!self)
        Log::Error("[Tween] WaitForCompletion failed: the tween was not started through Tweens");
    return self;
}

void Tween::AdvanceFrame() {
    if (!IsActive() || Time::frameCount() <= _lastFrame)
        return;
    _lastFrame = Time::frameCount();
    Advance(_ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Tween::Advance(float seconds) {
    if (!IsTargetAlive()) {
        _killed = true;
        return;
    }
    _clock += std::max(seconds, 0.0f);
    const float active = _clock - _delay;
    if (active < 0.0f)
        return;
    if (!_started) {
        _started = true;
        OnStart();
    }
    // A little slack so that N steady frames of duration / N land on the end despite the
    // float sum falling just short of it.
    if (active + kTimeToleranceSeconds >= _duration) {
        Complete();
        return;
    }
    Apply(EvaluateEase(_ease, active / _duration));
    if (_onUpdate && IsActive())
        _onUpdate();
}

void Tween::Complete() {
    if (!IsTargetAlive()) {
        _killed = true;
        return;
    }
    if (!_started) {
        _started = true;
        OnStart();
    }
    _complete = true;
    _clock = _delay + _duration;
    Apply(1.0f);
    if (_onUpdate)
        _onUpdate();
    if (_onComplete)
        _onComplete();
}

}  // namespace platform
