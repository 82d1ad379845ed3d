/*
 * Starts an animator state and keeps the calling routine waiting until the motion is over. Plain
 * plays poll the animator through WaitForAnimation, while cross-fades find the incoming clip first
 * and then sleep for a computed time. In both cases the request must reach the animator before the
 * wait is set up, because the wait reads the animator's state at that moment. The string and hash
 * overloads differ only in how they name the state.
 */
#include "kit/utils/AnimatorAsyncPlayer.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "kit/extensions/AnimatorExtension.h"
#include "kit/utils/WaitForAnimation.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

// A cross-fade request is applied at once (Update(0)) rather than at the frame's animation
// update: the animator finishes a transition shorter than the frame inside the update that
// starts it, so a wait that first looked at the next frame would never see the transition.

namespace Corvix::Scripts::Utils {

using platform::Animator;
using platform::Ref;
using platform::Routine;

namespace {
// A missing animator is logged and the routine ends before any request, so a caller waiting on it
// carries on.
bool CheckAnimator(const Ref<Animator>& animator, const char* what, const std::string& label) {
    if (animator)
        return true;
    platform::Log::Error(platform::Str("[AnimatorAsyncPlayer] ", what, " ", label, " failed: no animator"));
    return false;
}
std::string HashLabel(int hash) {
    return platform::Str("hash ", hash);
}
}  // namespace

AnimatorAsyncPlayer::WaitForAnimation::WaitForAnimation(Ref<Animator> animator, int layerNo,
                                                        float tailOffsetTime)
    : _animator(std::move(animator)), _layerNo(layerNo) {
    if (!_animator)
        return;
    // Brings a Play made just before into effect. Otherwise the hash read next could be the old
    // state's, and the wait would end as soon as the new state came in.
    _animator->Update(0);
    _lastStateHash = _animator->GetCurrentAnimatorStateInfo(_layerNo).fullPathHash();
    std::vector<platform::AnimatorClipInfo> clips = _animator->GetCurrentAnimatorClipInfo(_layerNo);
    float length = !clips.empty() && clips.front().clip() ? clips.front().clip()->length() : 0.0f;
    // The tail becomes a share of the clip: 0.5 s of a 2 s clip is 0.25, so the wait ends at
    // normalized time 0.75. The length check also keeps the division away from zero.
    if (length > 0)
        _tailOffsetNormalizedTime = std::clamp(tailOffsetTime, 0.0f, length) / length;
}

bool AnimatorAsyncPlayer::WaitForAnimation::keepWaiting() {
    if (!_animator)
        return false;
    platform::AnimatorStateInfo info = _animator->GetCurrentAnimatorStateInfo(_layerNo);
    // The layer has moved to another state, whose normalized time says nothing about the awaited
    // one.
    if (info.fullPathHash() != _lastStateHash)
        return false;
    return info.normalizedTime() < 1.0f - _tailOffsetNormalizedTime;
}

Routine AnimatorAsyncPlayer::CoPlay(Ref<Animator> animator, std::string stateName, int layerNo) {
    if (!CheckAnimator(animator, "CoPlay", "'" + stateName + "'"))
        co_return;
    animator->Play(stateName, layerNo);
    // The body of CoWait, and with it the state hash capture, runs only once the routine is
    // stepped, which is after Play.
    Routine wait = CoWait(animator, layerNo);
    co_yield std::move(wait);
}

Routine AnimatorAsyncPlayer::CoPlay(Ref<Animator> animator, int stateNameHash, int layerNo) {
    if (!CheckAnimator(animator, "CoPlay", HashLabel(stateNameHash)))
        co_return;
    animator->Play(stateNameHash, layerNo);
    Routine wait = CoWait(animator, layerNo);
    co_yield std::move(wait);
}

Routine AnimatorAsyncPlayer::CoCrossFadeInFixedTime(Ref<Animator> animator, std::string stateName,
                                                    float fixedTransitionDuration, int layerNo) {
    if (!CheckAnimator(animator, "CoCrossFadeInFixedTime", "'" + stateName + "'"))
        co_return;
    animator->CrossFadeInFixedTime(stateName, fixedTransitionDuration, layerNo);
    animator->Update(0);
    Routine wait = CoWaitCrossFade(animator, layerNo);
    co_yield std::move(wait);
}

Routine AnimatorAsyncPlayer::CoCrossFadeInFixedTime(Ref<Animator> animator, int stateNameHash,
                                                    float fixedTransitionDuration, int layerNo) {
    if (!CheckAnimator(animator, "CoCrossFadeInFixedTime", HashLabel(stateNameHash)))
        co_return;
    animator->CrossFadeInFixedTime(stateNameHash, fixedTransitionDuration, layerNo);
    animator->Update(0);
    Routine wait = CoWaitCrossFade(animator, layerNo);
    co_yield std::move(wait);
}

float AnimatorAsyncPlayer::CrossFadeRemainingSeconds(float targetLengthSeconds, float spentRealSeconds,
                                                     float leavingSpeed) {
    float speed = leavingSpeed > 0 ? leavingSpeed : 1.0f;
    // Not clamped: a 2 s clip with 0.5 s spent at speed 1.5 leaves 1 s, but a 1 s clip with 1.5 s
    // spent at speed 1 gives -0.5.
    return (targetLengthSeconds - spentRealSeconds) / speed;
}

Routine AnimatorAsyncPlayer::CoWaitCrossFade(Ref<Animator> animator, int layerNo) {
    // Taken before looking for the clip, so that the time this search takes is deducted from the
    // wait.
    const float startTime = platform::Time::realtimeSinceStartup();
    Ref<platform::AnimationClip> target;
    // Capturing by reference works because `target` lives in this routine's frame, which stays in
    // place while the search runs.
    Extensions::AnimatorExtension::ClipCallback onClip = [&target](const Ref<platform::AnimationClip>& clip) {
        target = clip;
    };
    Routine seen = Extensions::AnimatorExtension::CoGetNextClipInfoForCrossFade(animator, layerNo, onClip);
    co_yield std::move(seen);
    // Checked again because the animator may have been destroyed during the search.
    if (!animator)
        co_return;
    // While the transition runs, the current state is still the one being left.
    const float leavingSpeed = animator->GetCurrentAnimatorStateInfo(layerNo).speed();
    // Without a clip the length is 0, so the remaining time comes out at zero or below.
    const float length = target ? target->length() : 0.0f;
    const float spent = platform::Time::realtimeSinceStartup() - startTime;
    co_yield platform::WaitForSeconds{CrossFadeRemainingSeconds(length, spent, leavingSpeed)};
}

Routine AnimatorAsyncPlayer::CoWait(Ref<Animator> animator, int layerNo) {
    // A tail of 0 waits for the whole first pass.
    co_yield WaitForAnimation(std::move(animator), layerNo, 0);
}

}  // namespace Corvix::Scripts::Utils
