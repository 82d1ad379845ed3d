#pragma once
// Stage for the animator routine tests: the Stick character (see AnimFixture.h) and a host
// behaviour that runs a routine under test inside a recorder, which notes the frame, the game
// time and the animator's layer 0 as seen from the routine phase in which the routine ended.

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/routines/Routine.h"
#include "tests/platform/anim/AnimFixture.h"

namespace sgtest {

struct RoutineEnding {
    bool done = false;
    int frame = -1;
    float time = 0;
    float normalizedTime = 0;
    int stateHash = 0;
};

inline platform::Routine CoRecordEnding(platform::Routine inner, platform::Ref<platform::Animator> animator,
                                        RoutineEnding* out) {
    co_yield std::move(inner);
    out->done = true;
    out->frame = platform::Time::frameCount();
    out->time = platform::Time::time();
    if (animator) {
        platform::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        out->normalizedTime = info.normalizedTime();
        out->stateHash = info.fullPathHash();
    }
}

class AnimRoutineFixture : public AnimFixture {
protected:
    class Host : public platform::Behaviour {};

    AnimRoutineFixture() : host(platform::SceneObject::Create("Host")->AddComponent<Host>()) {}

    void UseController(const char* path) {
        animator().runtimeAnimatorController(platform::Resources::Load<platform::AnimatorController>(path));
    }
    platform::Ref<platform::AnimationClip> Clip(const char* path) {
        return platform::Resources::Load<platform::AnimationClip>(path);
    }
    static int Hash(const char* fullPath) { return platform::Animator::StringToHash(fullPath); }

    // Starts `routine` on the host inside the recorder; `ending` fills in when it ends.
    void Start(platform::Routine routine) {
        ending = RoutineEnding{};
        platform::Routine recorded =
            CoRecordEnding(std::move(routine), platform::Ref<platform::Animator>(&animator()), &ending);
        host.StartRoutine(std::move(recorded));
    }
    // Frames run until the started routine has ended, at most `limit`.
    int RunUntilDone(int limit, float frameSeconds = 1.0f / 60) {
        int n = 0;
        while (!ending.done && n < limit) {
            Frame(frameSeconds);
            ++n;
        }
        return n;
    }

    Host& host;
    RoutineEnding ending;
};

}  // namespace sgtest
