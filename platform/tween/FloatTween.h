#pragma once
// Drives one float from its start value to an end value through a setter: a property reached
// by getter and setter (the start is read when the tween starts), or a plain value range whose
// every eased value goes to a callback.

#include <functional>

#include "platform/tween/Tween.h"

namespace platform {

class FloatTween final : public Tween {
public:
    // Start value read from `getter` when the tween starts (after its delay).
    FloatTween(std::function<float()> getter, std::function<void(float)> setter, float endValue,
               float durationSeconds);
    // Fixed start value; `setter` sees from ... to along the ease.
    FloatTween(float from, float to, std::function<void(float)> setter, float durationSeconds);

    // A target check asked before every advance: once it returns false the tween dies quietly.
    FloatTween& SetTargetCheck(std::function<bool()> isAlive);

protected:
    void OnStart() override;
    void Apply(float easedProgress) override;
    bool IsTargetAlive() const override { return !_isAlive || _isAlive(); }

private:
    std::function<float()> _getter;
    std::function<void(float)> _setter;
    std::function<bool()> _isAlive;
    float _from = 0;
    float _to = 0;
};

}  // namespace platform
