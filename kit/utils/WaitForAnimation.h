#pragma once
// Waits until the state current on an animator's layer when the wait was made has played one
// pass (less a tail offset), or until the layer has moved to another state. Made per wait and
// dropped once it has released.

#include "kit/utils/AnimatorAsyncPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/core/Ref.h"
#include "platform/routines/WaitInstructions.h"

namespace Corvix::Scripts::Utils {

class AnimatorAsyncPlayer::WaitForAnimation final : public platform::WaitCondition {
public:
    // Updates the animator by 0 seconds first, so that a play or cross-fade request made
    // earlier in the same frame is the state watched. `tailOffsetTime` (seconds) releases that
    // much before the end of the first clip; it is clamped to 0..clip length. A state without
    // a clip (length 0) gets no offset.
    WaitForAnimation(platform::Ref<platform::Animator> animator, int layerNo, float tailOffsetTime = 0);

    // Asked once per frame by the scheduler. False once the animator is gone.
    bool keepWaiting() override;

private:
    platform::Ref<platform::Animator> _animator;
    int _lastStateHash = 0;
    int _layerNo = 0;
    float _tailOffsetNormalizedTime = 0;
};

}  // namespace Corvix::Scripts::Utils
