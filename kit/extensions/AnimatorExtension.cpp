/*
 * Wraps the AnimatorAsyncPlayer routines as operations on an animator and adds a wait for a
 * transition to another clip. The wrappers build the inner routine and yield it, leaving its
 * stepping to whatever runs the outer one. The wait remembers the layer's current clip once, then
 * polls the next clip until it differs.
 */
#include "kit/extensions/AnimatorExtension.h"

#include <utility>
#include <vector>

#include "kit/utils/AnimatorAsyncPlayer.h"

namespace Corvix::Scripts::Extensions {

using platform::Animator;
using platform::Ref;
using platform::Routine;
using Utils::AnimatorAsyncPlayer;

Routine AnimatorExtension::CoPlay(Ref<Animator> self, int stateNameHash, int layerNo) {
    // The inner routine is built only when this body is first stepped, not when CoPlay is called.
    Routine play = AnimatorAsyncPlayer::CoPlay(std::move(self), stateNameHash, layerNo);
    co_yield std::move(play);
}

Routine AnimatorExtension::CoPlay(Ref<Animator> self, std::string stateName, int layerNo) {
    Routine play = AnimatorAsyncPlayer::CoPlay(std::move(self), std::move(stateName), layerNo);
    co_yield std::move(play);
}

Routine AnimatorExtension::CoCrossFadeInFixedTime(Ref<Animator> self, std::string stateName,
                                                  float fixedTransitionDuration, int layerNo) {
    Routine fade = AnimatorAsyncPlayer::CoCrossFadeInFixedTime(std::move(self), std::move(stateName),
                                                               fixedTransitionDuration, layerNo);
    co_yield std::move(fade);
}

Routine AnimatorExtension::CoCrossFadeInFixedTime(Ref<Animator> self, int stateNameHash,
                                                  float fixedTransitionDuration, int layerNo) {
    Routine fade = AnimatorAsyncPlayer::CoCrossFadeInFixedTime(std::move(self), stateNameHash,
                                                               fixedTransitionDuration, layerNo);
    co_yield std::move(fade);
}

Routine AnimatorExtension::CoWaitForChangeStateAfterCrossFade(Ref<Animator> animator, int layerNo) {
    // One callback for every call: the routine keeps its own copy, so sharing it is safe.
    static const ClipCallback noop = [](const Ref<platform::AnimationClip>&) {};
    Routine seen = CoGetNextClipInfoForCrossFade(std::move(animator), layerNo, noop);
    co_yield std::move(seen);
}

Routine AnimatorExtension::CoGetNextClipInfoForCrossFade(Ref<Animator> animator, int layerNo,
                                                         ClipCallback onComplete) {
    if (!animator)
        co_return;
    std::vector<platform::AnimatorClipInfo> clips;
    animator->GetCurrentAnimatorClipInfo(layerNo, clips);
    // Taken once, before the loop, so later changes of the current clip don't move the reference
    // point. It stays empty if the layer has no clip, and then the first next clip found ends the
    // wait.
    Ref<platform::AnimationClip> before;
    if (!clips.empty())
        before = clips.front().clip();
    while (true) {
        // Checked again on each pass because the animator can be destroyed between two steps.
        if (!animator)
            co_return;
        animator->GetNextAnimatorClipInfo(layerNo, clips);
        // Only the first clip of each list is compared. If the layer began on clip A, a transition
        // into A keeps waiting and one into B ends the routine.
        if (clips.empty() || (before && clips.front().clip() == before)) {
            co_yield nullptr;
            continue;
        }
        // An empty std::function would throw std::bad_function_call when called.
        if (onComplete)
            onComplete(clips.front().clip());
        co_return;
    }
}

}  // namespace Corvix::Scripts::Extensions
