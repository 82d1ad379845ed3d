#include "game/autoplay/DragController.h"

// A proportional step with a speed cap was chosen over planning a whole stroke: the motion time
// shows a move only after the next update, some moves are dropped by the game, and the target
// changes from wall to wall, so steering by what is seen at each update stays right without a
// model of any of that.

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {
// The finger slides within this band of the screen's height, and grips again at its far end.
constexpr float kLowEdge = 0.15f;
constexpr float kHighEdge = 0.85f;
}  // namespace

DragController::DragController(QueuedPointerSource& source, Settings settings)
    : _source(source), _settings(settings) {}

void DragController::Release() {
    if (!_pressed)
        return;
    _source.Push(PointerPhase::Up, _position, _settings.pointerId);
    _pressed = false;
    _dragging = false;
}

bool DragController::Update(float motionTime, float target, float deltaSeconds, Vector2 screenSize,
                            float thresholdPixels) {
    const float width = screenSize.x, height = screenSize.y;
    if (!(width > 0) || !(height > 0) || !(deltaSeconds > 0) || !(_settings.motionPerWidth > 0))
        return false;
    const float error = target - motionTime;
    if (std::fabs(error) <= _settings.tolerance)
        return false;                           // there: hold still (a finger that is down stays down)
    const float up = error > 0 ? 1.0f : -1.0f;  // upward drags advance the motion
    if (!_pressed) {
        // Down where the stroke has the most room; the movement starts in the next frame.
        _position = Vector2(width * 0.5f, height * (up > 0 ? kLowEdge : kHighEdge));
        _pressPosition = _position;
        _pressed = true;
        _dragging = false;
        _source.Push(PointerPhase::Down, _position, _settings.pointerId);
        return false;
    }
    float want = error / _settings.motionPerWidth * width * _settings.gain;
    if (!_dragging) {
        // Movements inside the threshold are not drags and are lost: the first one must clear it.
        const float needed = thresholdPixels - std::fabs(_position.y - _pressPosition.y);
        if (std::fabs(want) < needed)
            want = up * needed;
    }
    const float maxStep = _settings.maxWidthsPerSecond * width * deltaSeconds;
    const float step = std::clamp(want, -maxStep, maxStep);
    const float y = _position.y + step;
    if (y > height * kHighEdge || y < height * kLowEdge) {
        Release();  // out of room: lift here, grip again at the other end at the next update
        return false;
    }
    _position.y = y;
    if (std::fabs(_position.y - _pressPosition.y) >= thresholdPixels)
        _dragging = true;
    _source.Push(PointerPhase::Move, _position, _settings.pointerId);
    return true;
}
