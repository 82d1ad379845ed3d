#pragma once
// Starting tweens. Each function makes a tween, hands it to the current engine's runner and
// returns the handle; keeping the handle is optional (the runner holds the tween until it ends).
// The first change happens in the next frame's routine phase. Without a running engine the
// call logs an error and returns an already killed tween.
//
//   auto t = Tweens::Value(0, 1, 0.5f, [&](float v) { ... });
//   t->SetEase(Ease::OutQuad).OnComplete([&] { ... });
//   co_yield t;  // inside a routine: resumes in the frame the tween completes

#include <functional>
#include <memory>

#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/FloatTween.h"
#include "platform/tween/ShakePositionTween.h"
#include "platform/tween/Tween.h"

namespace platform {

class Tweens {
public:
    Tweens() = delete;

    // From getter() (read at the start) to `endValue`.
    static std::shared_ptr<FloatTween> To(std::function<float()> getter, std::function<void(float)> setter,
                                          float endValue, float durationSeconds);
    // From `from` to `to`, every eased value to `onUpdate`.
    static std::shared_ptr<FloatTween> Value(float from, float to, float durationSeconds,
                                             std::function<void(float)> onUpdate);
    static std::shared_ptr<ShakePositionTween> ShakePosition(Transform& target, float durationSeconds,
                                                             const ShakeSettings& settings = {});
    static std::shared_ptr<ShakePositionTween> ShakePosition(Transform& target, float durationSeconds,
                                                             Vector3 strength, int vibrato = 10,
                                                             float randomnessDegrees = 90,
                                                             bool snapping = false, bool fadeOut = true);
    // Fades anything with `float alpha() const` and `void alpha(float)` (a canvas group); the
    // tween dies quietly with its target.
    template <class T>
    static std::shared_ptr<FloatTween> Fade(Ref<T> target, float endAlpha, float durationSeconds);

    static void KillAll(bool complete = false);
    // Tweens still running in the current engine.
    static std::size_t activeCount();

private:
    static void Start(const std::shared_ptr<Tween>& tween);
};

template <class T>
std::shared_ptr<FloatTween> Tweens::Fade(Ref<T> target, float endAlpha, float durationSeconds) {
    auto tween = std::make_shared<FloatTween>([target] { return target ? target.get()->alpha() : 0.0f; },
                                              [target](float a) {
                                                  if (T* t = target.get())
                                                      t->alpha(a);
                                              },
                                              endAlpha, durationSeconds);
    tween->SetTargetCheck([target] { return static_cast<bool>(target); });
    Start(tween);
    return tween;
}

}  // namespace platform
