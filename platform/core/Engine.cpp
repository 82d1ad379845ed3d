#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace platform {
namespace {
Engine* g_current = nullptr;
std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
void RunResetHooks() {
    for (auto& h : ResetHooks())
        h();
}
}  // namespace

void Engine::AddResetHook(std::function<void()> fn) {
    ResetHooks().push_back(std::move(fn));
}

Engine* Engine::current() {
    return g_current;
}

Engine::Engine(EngineOptions options) {
    _previous = g_current;
    g_current = this;
    Time::Reset();
    Application::Reset();
    Screen::Reset(options.screenWidth, options.screenHeight);
    Random::InitState(options.seed);
    RunResetHooks();
    _scene = std::make_unique<Scene>("Scene", true);
    _pendingDestroy.reserve(64);
    _destroyScratch.reserve(64);
    _invokes.reserve(16);
    _invokeScratch.reserve(16);
}

Engine::~Engine() {
    _scene->Clear();
    _routines.StopEverything();
    _invokes.clear();
    _routinePhaseHooks.clear();
    _frameEndHooks.clear();
    _scene.reset();
    RunResetHooks();
    ObjectRegistry::Clear();
    g_current = _previous;
}

void Engine::RunStarts() {
    // Only behaviours still waiting for Start are looked at; inactive ones stay in the list.
    // Starts may add behaviours (appended, so the size is re-read) and destroy others.
    std::vector<Ref<Behaviour>>& pending = _scene->unstarted();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        Behaviour* b = pending[i].get();
        if (!b || b->_started)
            continue;
        if (b->isActiveAndEnabled()) {
            b->_started = true;
            b->Start();
            continue;
        }
        if (kept != i)
            pending[kept] = pending[i];
        ++kept;
    }
    pending.resize(kept);
}

void Engine::RunFixedStep(float dt) {
    Time::BeginFixedStep();
    RunStarts();
    const auto& list = _scene->behaviours();
    std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (b && b->_started && b->isActiveAndEnabled())
            b->FixedUpdate();
    }
    for (SceneModule* m : _scene->modules())
        m->FixedStep(dt);
    Time::EndFixedStep();
}

void Engine::Step(float realFrameSeconds) {
    // 1. Time
    Time::BeginFrame(realFrameSeconds);
    Time::AddRealTime(std::max(realFrameSeconds, 0.0f));

    // 2. Physics steps
    _stepsLastFrame = 0;
    _accumulator += Time::deltaTime();
    const float fixed = Time::fixedDeltaTime();
    while (_accumulator + 1e-6f >= fixed) {
        _accumulator -= fixed;
        RunFixedStep(fixed);
        ++_stepsLastFrame;
    }
    if (_accumulator < 0)
        _accumulator = 0;

    // 3. Input
    for (SceneModule* m : _scene->modules())
        m->ProcessInput();

    // 4. Start, Update
    RunStarts();
    {
        const auto& list = _scene->behaviours();
        std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i) {
            Behaviour* b = list[i];
            if (b && b->_started && b->isActiveAndEnabled())
                b->Update();
        }
    }

    // 5. Routines, invokes, tweens
    _routines.Tick();
    RunInvokes();
    for (auto& hook : _routinePhaseHooks)
        hook();

    // 6. Animation
    for (SceneModule* m : _scene->modules())
        m->Animate(Time::deltaTime());

    // 7. LateUpdate
    {
        const auto& list = _scene->behaviours();
        std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i) {
            Behaviour* b = list[i];
            if (b && b->_started && b->isActiveAndEnabled())
                b->LateUpdate();
        }
    }

    // 8. Render
    for (SceneModule* m : _scene->modules())
        m->Render();

    // 9. End of frame
    FlushDestroyed();
    _scene->CompactBehaviours();
    for (SceneModule* m : _scene->modules())
        m->EndFrame();
    for (auto& hook : _frameEndHooks)
        hook();
}

void Engine::RunFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i)
        Step(frameSeconds);
}

void Engine::SetPaused(bool paused) {
    if (_paused == paused)
        return;
    _paused = paused;
    Application::SetFocused(!paused);
    const auto& list = _scene->behaviours();
    std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (b && b->isActiveAndEnabled())
            b->OnApplicationPause(paused);
    }
}

void Engine::QueueDestroy(Object& object) {
    _pendingDestroy.emplace_back(&object);
}

void Engine::FlushDestroyed() {
    // Destruction callbacks may queue more; those go in the same flush.
    while (!_pendingDestroy.empty()) {
        _destroyScratch.clear();
        _destroyScratch.swap(_pendingDestroy);
        for (auto& ref : _destroyScratch)
            if (ref)
                DestroyImmediate(ref.get());
        _destroyScratch.clear();
    }
}

void Engine::AddInvoke(Behaviour& host, std::string name, std::function<void()> fn, float seconds) {
    _invokes.push_back({Ref<Behaviour>(&host), &host, std::move(name), std::move(fn),
                        Time::time() + std::max(seconds, 0.0f)});
}

void Engine::CancelInvokes(const Behaviour& host, const std::string* name) {
    for (auto* list : {&_invokes, &_invokeScratch})
        for (auto& inv : *list)
            if (inv.key == &host && (!name || inv.name == *name))
                inv.fn = nullptr;
}

bool Engine::IsInvoking(const Behaviour& host, const std::string* name) const {
    for (auto& inv : _invokes)
        if (inv.key == &host && inv.fn && (!name || inv.name == *name))
            return true;
    return false;
}

void Engine::RunInvokes() {
    if (_invokes.empty())
        return;
    _invokeScratch.clear();
    _invokeScratch.swap(_invokes);
    float now = Time::time();
    for (auto& inv : _invokeScratch) {
        if (!inv.fn || !inv.host)
            continue;
        if (inv.due <= now + 1e-5f) {
            auto fn = std::move(inv.fn);
            inv.fn = nullptr;
            fn();
        } else {
            _invokes.push_back(std::move(inv));
        }
    }
    // Invokes added by the callbacks landed in _invokes already.
    _invokeScratch.clear();
}

}  // namespace platform
