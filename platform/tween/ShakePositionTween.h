#pragma once
// Shakes a transform's local position around where it stood when the shake started and puts
// it back there exactly at the end. The shake zig-zags through vibrato x duration points, each
// within `strength` on every axis (an axis of strength 0 does not move); with fadeOut the points
// shrink linearly to nothing. The points are drawn from platform::Random when the shake starts,
// so the same seed gives the same shake.

#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace platform {

struct ShakeSettings {
    Vector3 strength{1, 1, 1};
    // Direction changes per second.
    int vibrato = 10;
    // Degrees by which a new direction may turn away from straight back (0..180).
    float randomnessDegrees = 90;
    // Rounds every shaken position to whole units.
    bool snapping = false;
    bool fadeOut = true;
};

class ShakePositionTween final : public Tween {
public:
    ShakePositionTween(Transform& target, float durationSeconds, const ShakeSettings& settings);

protected:
    void OnStart() override;
    void Apply(float easedProgress) override;
    bool IsTargetAlive() const override { return static_cast<bool>(_target); }

private:
    Ref<Transform> _target;
    ShakeSettings _settings;
    Vector3 _origin;
    std::vector<Vector3> _points;  // offsets from the origin; first and last are zero
};

}  // namespace platform
