/*
 * Builds tweens and puts them into the running set before the caller gets the shared handle. The
 * factories share one path, from make_shared through Start to the runner, while KillAll and
 * activeCount simply forward to it.
 */
#include "platform/tween/Tweens.h"

#include "platform/tween/TweenRunner.h"

namespace platform {

// Fade, a template in the header, also comes through here, which keeps TweenRunner.h out of
// Tweens.h.
void Tweens::Start(const std::shared_ptr<Tween>& tween) {
    TweenRunner::Add(tween);
}

std::shared_ptr<FloatTween> Tweens::To(std::function<float()> getter, std::function<void(float)> setter,
                                       float endValue, float durationSeconds) {
    // Must be shared: WaitForCompletion locks the tween's own weak pointer.
    auto tween =
        std::make_shared<FloatTween>(std::move(getter), std::move(setter), endValue, durationSeconds);
    Start(tween);
    return tween;
}

std::shared_ptr<FloatTween> Tweens::Value(float from, float to, float durationSeconds,
                                          std::function<void(float)> onUpdate) {
    auto tween = std::make_shared<FloatTween>(from, to, std::move(onUpdate), durationSeconds);
    Start(tween);
    return tween;
}

std::shared_ptr<ShakePositionTween> Tweens::ShakePosition(Transform& target, float durationSeconds,
                                                          const ShakeSettings& settings) {
    // Position and random points are taken when the shake starts, not here.
    auto tween = std::make_shared<ShakePositionTween>(target, durationSeconds, settings);
    Start(tween);
    return tween;
}

std::shared_ptr<ShakePositionTween> Tweens::ShakePosition(Transform& target, float durationSeconds,
                                                          Vector3 strength, int vibrato,
                                                          float randomnessDegrees, bool snapping,
                                                          bool fadeOut) {
    ShakeSettings settings;
    settings.strength = strength;
    settings.vibrato = vibrato;
    settings.randomnessDegrees = randomnessDegrees;
    settings.snapping = snapping;
    settings.fadeOut = fadeOut;
    return ShakePosition(target, durationSeconds, settings);
}

// With `complete`, tweens still in their delay jump to their end too, and callbacks run inside
// this call.
void Tweens::KillAll(bool complete) {
    TweenRunner::KillAll(complete);
}

// Ended tweens awaiting removal from the list are not counted.
std::size_t Tweens::activeCount() {
    return TweenRunner::activeCount();
}

}  // namespace platform
