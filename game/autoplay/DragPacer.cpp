#include "game/autoplay/DragPacer.h"

// Holding the finger between read moves was chosen over planning with the finger's reduced speed:
// the speed the game sees then shrinks with the frame time (a quarter at 200 frames a second),
// and no plan gets the motion across two windows that a finger at full speed just reaches.
// Whether the next frame runs a step is read off the clock the way the frame loop decides it;
// a frame time that changes in the next frame can make that guess wrong, which costs one move or
// one frame's wait, no more.

#include <algorithm>

#include "platform/core/Time.h"

DragPacer::Clock DragPacer::Clock::Now() {
    using platform::Time;
    return Clock{Time::deltaTime(), Time::time(), Time::fixedTime(), Time::fixedDeltaTime()};
}

void DragPacer::Tick(const Clock& now) {
    // Held time counts only while the finger is held without a break: a frame in which it was
    // neither held nor moved (nothing to steer) had it at rest.
    if (!_heldLastFrame)
        _heldSeconds = 0;
    _heldLastFrame = false;
    _frameSeconds = now.deltaTime;
    _stepSeconds = now.fixedDeltaTime;
    if (_state == State::Sent) {
        // It arrived in this frame's input, after this frame's steps: the next step reads it.
        _state = State::Arrived;
        _arrivedAtFixedTime = now.fixedTime;
    } else if (_state == State::Arrived && now.fixedTime > _arrivedAtFixedTime) {
        _state = State::Idle;
    }
    // What the frame loop has not yet stepped, plus the next frame: a step when that reaches one.
    const float pending = now.time - now.fixedTime;
    _stepNextFrame = pending + now.deltaTime + platform::kTimeToleranceSeconds >= now.fixedDeltaTime;
}

void DragPacer::Hold() {
    _heldSeconds += _frameSeconds;
    _heldLastFrame = true;
}

float DragPacer::seconds() const {
    return std::min(_heldSeconds, _stepSeconds) + _frameSeconds;
}

void DragPacer::Moved(bool moved) {
    _heldSeconds = 0;
    if (moved)
        _state = State::Sent;
}

void DragPacer::Reset() {
    _state = State::Idle;
    _heldSeconds = 0;
    _heldLastFrame = false;
    _stepNextFrame = true;
}
