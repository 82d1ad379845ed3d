/*
 * Plays a list of motions through coroutines. Execute only raises a flag; Update turns it into one
 * CoExecute run, which walks the list and starts a separate CoPlay for each motion. The two share
 * a record per entry: CoPlay's callback clears its playing flag, and CoExecute waits for that
 * before moving on. What was saved at the start of the run is written back after the last entry.
 */
#include "debug/MotionChecker.h"

#include <memory>
#include <utility>

#include "kit/extensions/AnimatorExtension.h"
#include "kit/extensions/VectorExtensions.h"
#include "platform/anim/AnimationClip.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace Corvix::Scripts::Debugs {

using Extensions::AnimatorExtension;
using platform::Ref;
using platform::Routine;

namespace {
// Shared by one entry's routines and callbacks; the motion's own routine may outlive the entry.
struct MotionRecord {
    // True from just before CoPlay starts until its callback runs, or until the clip turns out to
    // loop.
    bool playing = false;
    Ref<platform::AnimationClip> nextClip;
};

// How long a looping clip is shown, since the run does not wait for such a clip to complete.
constexpr float kLoopingMotionSeconds = 2.0f;
}  // namespace

void MotionChecker::RegisterFields(platform::TypeBuilder<MotionChecker>& t) {
    t.Field("_animator", &MotionChecker::_animator)
        .Field("モーション名", &MotionChecker::_motionNames)
        .Field("_transitionTime", &MotionChecker::_transitionTime);
}

MotionChecker::MotionChecker() {
    RegisterInvokable("Execute", [this] { Execute(); });
}

void MotionChecker::Execute() {
    _execute = true;
}

void MotionChecker::Update() {
    if (_playing || !_execute)
        return;
    _execute = false;
    Routine run = CoExecute();
    StartRoutine(std::move(run));
}

Routine MotionChecker::CoPlay(std::string motionName, std::function<void()> onComplete) {
    Routine fade =
        AnimatorExtension::CoCrossFadeInFixedTime(_animator, std::move(motionName), _transitionTime, 0);
    co_yield std::move(fade);
    if (onComplete)
        onComplete();
}

Routine MotionChecker::CoExecute() {
    platform::Log::Info("モーション再生");
    _playing = true;

    // Without an animator this stays null, and the steps that move or restore the transform are
    // skipped.
    Ref<platform::Transform> body = _animator ? Ref<platform::Transform>(&_animator->transform()) : nullptr;
    const platform::Vector3 savedPosition = body ? body->localPosition() : platform::Vector3();
    const platform::Quaternion savedRotation = body ? body->localRotation() : platform::Quaternion();
    const bool savedRootMotion = _animator ? _animator->applyRootMotion() : false;
    // Zero means there is no state to go back to; the Play call at the end is then skipped.
    const int savedState = _animator ? _animator->GetCurrentAnimatorStateInfo(0).fullPathHash() : 0;

    // By index and by copy: an entry must stay readable across the frames its motion takes.
    for (std::size_t i = 0; i < _motionNames.size(); ++i) {
        const std::string entry = _motionNames[i];
        auto record = std::make_shared<MotionRecord>();
        if (entry.empty())
            continue;
        platform::Log::Info("Play: " + entry);
        if (entry == "[ResetY]") {
            if (body)
                body->localPosition(Extensions::VectorExtensions::SetY(body->localPosition(), 0));
            continue;
        }
        if (entry == "[ApplyRootMotion:true]" || entry == "[ApplyRootMotion:false]") {
            if (_animator)
                _animator->applyRootMotion(entry == "[ApplyRootMotion:true]");
            continue;
        }

        // Set before the routine starts, so that a completion can never be overwritten and leave
        // the wait below spinning.
        record->playing = true;
        std::function<void()> onComplete = [record] { record->playing = false; };
        Routine play = CoPlay(entry, onComplete);
        // Started on its own rather than yielded, so this routine can look for the incoming clip
        // while the cross-fade is under way.
        StartRoutine(std::move(play));

        record->nextClip = nullptr;
        AnimatorExtension::ClipCallback onClip = [record](const Ref<platform::AnimationClip>& clip) {
            record->nextClip = clip;
        };
        Routine seen = AnimatorExtension::CoGetNextClipInfoForCrossFade(_animator, 0, onClip);
        co_yield std::move(seen);

        // Clearing the flag lets the wait below fall through once the fixed time is over. CoPlay
        // may still be running then; its late callback touches only this entry's record, not the
        // next one's.
        if (record->nextClip && record->nextClip->isLooping()) {
            record->playing = false;
            co_yield platform::WaitForSeconds{kLoopingMotionSeconds};
        }
        while (record->playing)
            co_yield nullptr;
    }

    if (_animator)
        _animator->applyRootMotion(savedRootMotion);
    if (body) {
        body->localPosition(savedPosition);
        body->localRotation(savedRotation);
    }
    if (_animator && savedState != 0)
        _animator->Play(savedState, 0);
    _playing = false;
    _execute = false;
    platform::Log::Info("モーション終了");
}

}  // namespace Corvix::Scripts::Debugs
