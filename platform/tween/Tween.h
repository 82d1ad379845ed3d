#pragma once
// One running tween. Created through Tweens (Tweens.h), which hands it to the engine's tween
// runner; the runner advances it once per frame in the routine phase by scaled delta time
// (unscaled with SetIgnoreTimeScale) until it completes or is killed.
//
// A tween is a wait condition that keeps waiting while it runs, so a routine can
// `co_yield tween;` and resumes in the frame in which the tween completes (or is killed).
// A tween first advances in the frame after the one that created it.

#include <functional>
#include <memory>

#include "platform/routines/WaitInstructions.h"
#include "platform/tween/Ease.h"

namespace platform {

namespace detail {
class TweenModule;
}

class TweenRunner;

class Tween : public WaitCondition, public std::enable_shared_from_this<Tween> {
public:
    explicit Tween(float durationSeconds);
    ~Tween() override = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease);
    // Seconds to wait before the first change; the start value is read when the delay is over.
    Tween& SetDelay(float seconds);
    Tween& SetIgnoreTimeScale(bool ignore);
    // Called after every advance that changed the target, the completing one included.
    Tween& OnUpdate(std::function<void()> fn);
    // Called once when the tween reaches its end (also through Kill(true)); not when killed.
    Tween& OnComplete(std::function<void()> fn);

    // Stops the tween where it is; with `complete` it first jumps to the end and completes.
    // Safe to call at any time, also from the tween's own callbacks and after its target died.
    void Kill(bool complete = false);
    // Still running: neither completed nor killed.
    bool IsActive() const { return !_complete && !_killed; }
    bool IsComplete() const { return _complete; }

    float durationSeconds() const { return _duration; }
    Ease ease() const { return _ease; }
    // Seconds of progress past the delay, at most the duration.
    float elapsedSeconds() const;

    bool keepWaiting() override;
    // The tween itself as a wait condition: `co_yield tween->WaitForCompletion();`. Empty (and
    // an error logged) for a tween that was not made through Tweens.
    std::shared_ptr<WaitCondition> WaitForCompletion();

protected:
    // When the delay is over, before the first Apply: capture start values here.
    virtual void OnStart() {}
    // Puts the target at eased progress `easedProgress` (exactly 1 on completion; Back and
    // Elastic go outside [0, 1] before that).
    virtual void Apply(float easedProgress) = 0;
    // False once the target is gone: the runner then kills the tween quietly.
    virtual bool IsTargetAlive() const { return true; }

private:
    friend class TweenRunner;
    friend class detail::TweenModule;
    // Advances once for the current frame; a second call in the same frame does nothing.
    void AdvanceFrame();
    void Advance(float seconds);
    void Complete();

    float _duration;
    float _delay = 0;
    float _clock = 0;  // seconds advanced so far, delay included
    Ease _ease = Ease::Linear;
    bool _ignoreTimeScale = false;
    bool _started = false;
    bool _complete = false;
    bool _killed = false;
    bool _run = false;  // owned by a runner, which advances it per frame
    int _lastFrame = 0;
    std::function<void()> _onUpdate;
    std::function<void()> _onComplete;
};

}  // namespace platform
