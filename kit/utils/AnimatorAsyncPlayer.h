#pragma once
// Routines that ask an animator to play or cross-fade into a state and end once that motion has
// played through, so a sequence of motions reads as one routine:
//
//   Routine wave = AnimatorAsyncPlayer::CoPlay(animator, "Wave");  // named first: GCC 12
//   co_yield std::move(wave);
//
// Every routine holds the animator by Ref: one destroyed while a routine waits ends the wait.
// The state name is taken by value, so a routine may outlive the caller's string. Single use.

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace Corvix::Scripts::Utils {

class AnimatorAsyncPlayer {
public:
    AnimatorAsyncPlayer() = delete;

    // The wait condition the routines yield; defined in WaitForAnimation.h.
    class WaitForAnimation;

    // Plays the state on the layer and ends in the first frame in which it has reached the end
    // of its first pass (a looping state: its first loop) or the layer has left it.
    static platform::Routine CoPlay(platform::Ref<platform::Animator> animator, std::string stateName,
                                    int layerNo = 0);
    static platform::Routine CoPlay(platform::Ref<platform::Animator> animator, int stateNameHash,
                                    int layerNo = 0);
    // Cross-fades into the state over `fixedTransitionDuration` seconds and ends about one
    // length of the target clip (divided by the leaving state's speed) after the request.
    static platform::Routine CoCrossFadeInFixedTime(platform::Ref<platform::Animator> animator,
                                                    std::string stateName, float fixedTransitionDuration,
                                                    int layerNo = 0);
    static platform::Routine CoCrossFadeInFixedTime(platform::Ref<platform::Animator> animator,
                                                    int stateNameHash, float fixedTransitionDuration,
                                                    int layerNo = 0);

    // Seconds of game time still to wait once a transition is seen: the target clip's length
    // less the real time already spent, divided by the leaving state's speed (a speed of 0 or
    // less counts as 1, since it says nothing about how fast the target will play).
    static float CrossFadeRemainingSeconds(float targetLengthSeconds, float spentRealSeconds,
                                           float leavingSpeed);

private:
    static platform::Routine CoWaitCrossFade(platform::Ref<platform::Animator> animator, int layerNo);
    static platform::Routine CoWait(platform::Ref<platform::Animator> animator, int layerNo);
};

}  // namespace Corvix::Scripts::Utils
