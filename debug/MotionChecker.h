#pragma once
// Shows a character's motions one after another for checking by eye: on Execute it cross-fades
// the animator through the listed states of layer 0, waiting for each to finish, then puts the
// character back as it found it (transform, root-motion flag, state). Entries may also be the
// commands "[ResetY]", "[ApplyRootMotion:true]" and "[ApplyRootMotion:false]"; empty entries
// are skipped. Execute is also callable by name (Invoke("Execute", 0)).
//
// Entries are not checked: a motion naming no state of layer 0, or the state already playing,
// holds the run for good, since the run waits for the animator to cross into it.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace Corvix::Scripts::Debugs {

class MotionChecker final : public platform::Behaviour {
public:
    MotionChecker();

    // Requests a run; it starts at the next Update unless one is in progress. A request made
    // during a run is dropped when that run ends.
    void Execute();
    // For a character made at run time (a scene that instantiates its template); not during a run.
    void animator(platform::Ref<platform::Animator> value) { _animator = std::move(value); }
    void Update() override;

    // One run over the list; logs "モーション再生" at its start and "モーション終了" at its end.
    platform::Routine CoExecute();
    // Cross-fades into the state over the transition time, waits until its clip has played
    // through, then calls `onComplete` (may be empty).
    platform::Routine CoPlay(std::string motionName, std::function<void()> onComplete);

    static void RegisterFields(platform::TypeBuilder<MotionChecker>& t);

private:
    platform::Ref<platform::Animator> _animator;
    // Serialized as "モーション名".
    std::vector<std::string> _motionNames;
    float _transitionTime = 0.01f;
    bool _execute = false;
    bool _playing = false;
};

}  // namespace Corvix::Scripts::Debugs
