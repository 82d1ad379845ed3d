#include "platform/tween/ShakePositionTween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"

// The shake is a polyline through precomputed points rather than noise sampled per frame: the
// bound by `strength` then holds by construction (segments stay in the box of their ends), and
// the path does not depend on the frame rate, only on the seed.

namespace platform {
namespace {

Vector3 PerpendicularAxis(Vector3 dir) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const Vector3 axis = Vector3::Cross(dir, Random::onUnitSphere());
        if (axis.sqrMagnitude() > 1e-4f)
            return axis.normalized();
    }
    const Vector3 fallback = Vector3::Cross(dir, std::fabs(dir.y) < 0.9f ? Vector3::up() : Vector3::right());
    return fallback.normalized();
}

}  // namespace

ShakePositionTween::ShakePositionTween(Transform& target, float durationSeconds,
                                       const ShakeSettings& settings)
    : Tween(durationSeconds), _target(&target), _settings(settings) {
    _settings.vibrato = std::max(_settings.vibrato, 1);
    _settings.randomnessDegrees = std::clamp(_settings.randomnessDegrees, 0.0f, 180.0f);
}

void ShakePositionTween::OnStart() {
    _origin = _target->localPosition();
    const int segments = std::max(2, static_cast<int>(std::lround(_settings.vibrato * durationSeconds())));
    _points.assign(static_cast<std::size_t>(segments) + 1, Vector3::zero());
    Vector3 dir = Random::onUnitSphere();
    for (int i = 1; i < segments; ++i) {
        const float amplitude = _settings.fadeOut ? static_cast<float>(segments - i) / segments : 1.0f;
        _points[static_cast<std::size_t>(i)] = Vector3::Scale(_settings.strength, dir) * amplitude;
        // Swing back through the origin, turned away from straight back by a random angle.
        const float turn = Random::Range(-_settings.randomnessDegrees, _settings.randomnessDegrees);
        dir = (Quaternion::AngleAxis(turn, PerpendicularAxis(dir)) * -dir).normalized();
    }
}

void ShakePositionTween::Apply(float easedProgress) {
    if (easedProgress >= 1.0f || _points.size() < 2) {
        _target->localPosition(_origin);
        return;
    }
    const float t = std::clamp(easedProgress, 0.0f, 1.0f) * static_cast<float>(_points.size() - 1);
    const std::size_t i = std::min(static_cast<std::size_t>(t), _points.size() - 2);
    const float f = t - static_cast<float>(i);
    const Vector3 offset = _points[i] + (_points[i + 1] - _points[i]) * f;
    Vector3 p = _origin + offset;
    if (_settings.snapping)
        p = {std::round(p.x), std::round(p.y), std::round(p.z)};
    _target->localPosition(p);
}

}  // namespace platform
