#pragma once
// The animator routines as operations on an animator, plus two routines that wait for the
// start of a transition. The extension cross-fades default to a 0.01-second transition.

#include <functional>
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace Corvix::Scripts::Extensions {

class AnimatorExtension {
public:
    AnimatorExtension() = delete;

    // Receives the clip a transition goes into. Name it in a local before passing it inside a
    // co_yield expression (see CONTRIBUTING.md).
    using ClipCallback = std::function<void(const platform::Ref<platform::AnimationClip>&)>;

    static platform::Routine CoPlay(platform::Ref<platform::Animator> self, int stateNameHash,
                                    int layerNo = 0);
    static platform::Routine CoPlay(platform::Ref<platform::Animator> self, std::string stateName,
                                    int layerNo = 0);
    static platform::Routine CoCrossFadeInFixedTime(platform::Ref<platform::Animator> self,
                                                    std::string stateName,
                                                    float fixedTransitionDuration = 0.01f, int layerNo = 0);
    static platform::Routine CoCrossFadeInFixedTime(platform::Ref<platform::Animator> self, int stateNameHash,
                                                    float fixedTransitionDuration = 0.01f, int layerNo = 0);

    // Ends in the first frame in which the layer is in a transition towards a clip other than
    // the one that was current when the routine began. Never ends while no transition is under
    // way, nor while the transition's target plays that same clip.
    static platform::Routine CoWaitForChangeStateAfterCrossFade(platform::Ref<platform::Animator> animator,
                                                                int layerNo);
    // As above, and hands the target clip to `onComplete` (may be empty) just before ending.
    // An animator destroyed while waiting ends the routine without calling it.
    static platform::Routine CoGetNextClipInfoForCrossFade(platform::Ref<platform::Animator> animator,
                                                           int layerNo, ClipCallback onComplete);
};

}  // namespace Corvix::Scripts::Extensions
