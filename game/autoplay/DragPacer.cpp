#include "game/autoplay/DragPacer.h"

// Holding the finger between read moves was chosen over planning with the finger's reduced speed:
// the speed the game sees then shrinks with the frame time (a quarter at 200 frames a second),
// and no plan gets the motion across two windows that a finger at full speed just reaches.
// Whether the next frame runs a step comes from a copy of the frame loop's step accumulator, not
// from the clock's time minus its step time: both are sums of many floats that drift apart by
// more than a step within minutes. A frame time that changes in the next frame can make the
// guess wrong, which costs one move or one frame's wait, no more.

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

using platform::kTimeToleranceSeconds;

DragPacer::Clock DragPacer::Clock::Now() {
    using platform::Time;
    return Clock{Time::frameCount(), Time::deltaTime(), Time::fixedTime(), Time::fixedDeltaTime()};
}

namespace {

// The frame loop's arithmetic on its accumulator, in its order (so a copy stays equal to the
// original): adds the frame, takes off whole steps, and returns how many it took.
int RunLoop(float& accumulator, float frameSeconds, float fixed) {
    accumulator += frameSeconds;
    int steps = 0;
    while (accumulator + kTimeToleranceSeconds >= fixed) {
        accumulator -= fixed;
        ++steps;
    }
    if (accumulator < 0)
        accumulator = 0;
    return steps;
}

}  // namespace

int DragPacer::FollowSteps(const Clock& now) {
    const float fixed = now.fixedDeltaTime;
    if (!(fixed > 0))
        return 0;
    if (!_ticked) {
        _ticked = true;
        // On the clock's first frame the loop started from nothing, as the copy does; later it is
        // not known how long the clock ran before, and the copy starts from the least it can be.
        _lastFixedTime = now.frame == 1 ? 0.0f : now.fixedTime;
        if (now.frame != 1)
            return 0;
    }
    const int steps = static_cast<int>(std::lround((now.fixedTime - _lastFixedTime) / fixed));
    _lastFixedTime = now.fixedTime;
    // The copy is never more than the loop's remainder: equal when followed from the first frame;
    // when the two disagree on the steps, the loop's remainder after a step is at least nothing.
    if (RunLoop(_accumulator, now.deltaTime, fixed) != steps)
        _accumulator = 0;
    return steps;
}

void DragPacer::Tick(const Clock& now) {
    const int steps = FollowSteps(now);
    // Held time counts only while the finger is held without a break: a frame in which it was
    // neither held nor moved (nothing to steer) had it at rest.
    if (!_heldLastFrame)
        _heldSeconds = 0;
    _heldLastFrame = false;
    _frameSeconds = now.deltaTime;
    _stepSeconds = now.fixedDeltaTime;
    if (_state == State::Sent) {
        // It arrived in this frame's input, after this frame's steps: a later step reads it.
        _state = State::Arrived;
    } else if (_state == State::Arrived && steps > 0) {
        _state = State::Idle;
    }
    // Only a step that is sure: a wrong "no" costs a frame's wait, a wrong "yes" a whole move.
    _stepNextFrame = _accumulator + now.deltaTime + kTimeToleranceSeconds >= now.fixedDeltaTime;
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
}
