#include "platform/tween/TweenRunner.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ModuleCatalog.h"
#include "platform/tween/Tween.h"

// The live tweens belong to a module of the running engine, so an engine that ends kills its
// tweens and a new one starts with none; a global list stamped with engine generations was
// rejected as harder to reason about.

namespace platform {
namespace detail {

class TweenModule final : public SceneModule {
public:
    explicit TweenModule(Scene&) {
        tweens.reserve(32);
        added.reserve(8);
    }
    ~TweenModule() override {
        std::vector<std::shared_ptr<Tween>> old;
        old.swap(tweens);
        for (auto& t : added)
            old.push_back(std::move(t));
        added.clear();
        for (auto& t : old)
            t->Kill(false);
    }

    void RoutinePhase() override {
        ticking = true;
        const std::size_t n = tweens.size();
        for (std::size_t i = 0; i < n; ++i)
            tweens[i]->AdvanceFrame();
        ticking = false;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < tweens.size(); ++i)
            if (tweens[i]->IsActive())
                tweens[kept++] = std::move(tweens[i]);
        tweens.resize(kept);
        for (auto& t : added)
            tweens.push_back(std::move(t));
        added.clear();
    }

    bool ticking = false;
    std::vector<std::shared_ptr<Tween>> tweens;
    std::vector<std::shared_ptr<Tween>> added;  // made by callbacks during a tick
};

}  // namespace detail

namespace {
using detail::TweenModule;
const bool kRegistered = ModuleCatalog::Register<TweenModule>("Tweens", ModuleOrder::Tweens);
}  // namespace

void TweenRunner::Add(const std::shared_ptr<Tween>& tween) {
    (void)kRegistered;
    if (!tween)
        return;
    TweenModule* m = Engine::CurrentModule<TweenModule>();
    if (!m) {
        Log::Error("[Tween] cannot start a tween: no engine is running");
        tween->Kill(false);
        return;
    }
    tween->_run = true;
    if (m->ticking) {
        m->added.push_back(tween);
    } else {
        m->tweens.push_back(tween);
    }
}

void TweenRunner::KillAll(bool complete) {
    TweenModule* m = Engine::CurrentModule<TweenModule>();
    if (!m)
        return;
    // Copies: completion callbacks may start new tweens, which survive this call.
    std::vector<std::shared_ptr<Tween>> all = m->tweens;
    all.insert(all.end(), m->added.begin(), m->added.end());
    for (auto& t : all)
        t->Kill(complete);
}

std::size_t TweenRunner::activeCount() {
    TweenModule* m = Engine::CurrentModule<TweenModule>();
    if (!m)
        return 0;
    std::size_t n = 0;
    for (auto& t : m->tweens)
        n += t->IsActive() ? 1 : 0;
    for (auto& t : m->added)
        n += t->IsActive() ? 1 : 0;
    return n;
}

}  // namespace platform
