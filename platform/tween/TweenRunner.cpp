#include "platform/tween/TweenRunner.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"

// State is global but stamped with a generation that every engine start and stop bumps, so a
// hook left in an older engine (or a tween made under one) never touches the new engine's set.

namespace platform {
namespace {

struct RunnerState {
    Engine* engine = nullptr;
    unsigned generation = 1;
    bool resetHookAdded = false;
    bool ticking = false;
    std::vector<std::shared_ptr<Tween>> tweens;
    std::vector<std::shared_ptr<Tween>> added;  // made by callbacks during a tick
};

RunnerState& S() {
    static RunnerState state;
    return state;
}

void DropAll() {
    RunnerState& s = S();
    std::vector<std::shared_ptr<Tween>> old;
    old.swap(s.tweens);
    for (auto& t : s.added)
        old.push_back(std::move(t));
    s.added.clear();
    s.engine = nullptr;
    ++s.generation;
    for (auto& t : old)
        t->Kill(false);
}

}  // namespace

void TweenRunner::Add(const std::shared_ptr<Tween>& tween) {
    if (!tween)
        return;
    RunnerState& s = S();
    if (!s.resetHookAdded) {
        s.resetHookAdded = true;
        Engine::AddResetHook(DropAll);
    }
    Engine* engine = Engine::current();
    if (!engine) {
        Log::Error("[Tween] cannot start a tween: no engine is running");
        tween->Kill(false);
        return;
    }
    if (s.engine != engine) {
        DropAll();
        s.engine = engine;
        const unsigned generation = s.generation;
        engine->AddRoutinePhaseHook([generation] {
            if (S().generation != generation)
                return;
            RunnerState& st = S();
            st.ticking = true;
            const std::size_t n = st.tweens.size();
            for (std::size_t i = 0; i < n && st.generation == generation; ++i)
                st.tweens[i]->AdvanceFrame();
            st.ticking = false;
            if (st.generation != generation)
                return;
            std::vector<std::shared_ptr<Tween>>& list = st.tweens;
            std::size_t kept = 0;
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i]->IsActive())
                    list[kept++] = std::move(list[i]);
            list.resize(kept);
            for (auto& t : st.added)
                list.push_back(std::move(t));
            st.added.clear();
        });
    }
    tween->_run = true;
    if (s.ticking) {
        s.added.push_back(tween);
    } else {
        s.tweens.push_back(tween);
    }
}

void TweenRunner::KillAll(bool complete) {
    RunnerState& s = S();
    // Copies: completion callbacks may start new tweens, which survive this call.
    std::vector<std::shared_ptr<Tween>> all = s.tweens;
    all.insert(all.end(), s.added.begin(), s.added.end());
    for (auto& t : all)
        t->Kill(complete);
}

std::size_t TweenRunner::activeCount() {
    std::size_t n = 0;
    for (auto& t : S().tweens)
        n += t->IsActive() ? 1 : 0;
    for (auto& t : S().added)
        n += t->IsActive() ? 1 : 0;
    return n;
}

}  // namespace platform
