#include "platform/tween/FloatTween.h"

namespace platform {

FloatTween::FloatTween(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                       float durationSeconds)
    : Tween(durationSeconds), _getter(std::move(getter)), _setter(std::move(setter)), _to(endValue) {}

FloatTween::FloatTween(float from, float to, std::function<void(float)> setter, float durationSeconds)
    : Tween(durationSeconds), _setter(std::move(setter)), _from(from), _to(to) {}

FloatTween& FloatTween::SetTargetCheck(std::function<bool()> isAlive) {
    _isAlive = std::move(isAlive);
    return *this;
}

void FloatTween::OnStart() {
    if (_getter)
        _from = _getter();
}

void FloatTween::Apply(float easedProgress) {
    if (!_setter)
        return;
    // The end is set as given, not recomputed: from + (to - from) * 1 can miss it by a rounding.
    _setter(easedProgress == 1.0f ? _to : _from + (_to - _from) * easedProgress);
}

}  // namespace platform
