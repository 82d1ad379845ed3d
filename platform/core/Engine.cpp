#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Assert.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

// Modules are owned by the scene but made by the engine, once, before the scene holds any
// object. Creating them lazily on first use was rejected: a module made from inside a callback
// changed the list the frame was walking.

namespace platform {
namespace {
Engine* g_current = nullptr;
}  // namespace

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
    _scene = std::make_unique<Scene>("Scene", true);
    _scene->CreateModules();
    for (auto& list : _hookModules)
        for (std::size_t i = 0; i < _scene->modules().size(); ++i)
            list.push_back(i);
    _pendingDestroy.reserve(64);
    _destroyScratch.reserve(64);
    _invokes.reserve(16);
    _invokeScratch.reserve(16);
}

Engine::~Engine() {
    SG_ASSERT(!_stepping, "an engine destroyed from inside its own frame");
    _scene->Clear();
    detail::ReleaseStandIns();
    _invokes.clear();
    _frameEndHooks.clear();
    _scene->DestroyModules();
    _scene.reset();
    ObjectRegistry::Clear();
    g_current = _previous;
}

template <class F>
void Engine::ForEachRunningBehaviour(unsigned char hook, F&& call) {
    // Indexed, with the size read once: the list may grow inside a callback. A behaviour that
    // left the hook as Behaviour's own is passed over without asking whether it runs.
    const auto hookBit = static_cast<Behaviour::FrameHook>(hook);
    const auto& list = _scene->behaviours();
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (b && b->_started && b->RunsHook(hookBit) && b->isActiveAndEnabled())
            call(*b);
    }
}

template <class F>
void Engine::ForEachModuleRunning(SceneModule::Hook hook, F&& call) {
    int slot = 0;
    while (slot + 1 < kModuleHooks && (1u << slot) != hook)
        ++slot;
    std::vector<std::size_t>& list = _hookModules[slot];
    const auto& modules = _scene->modules();
    std::size_t kept = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const std::size_t index = list[k];
        SceneModule& module = *modules[index];
        call(index, module);
        if (module.Runs(hook))
            list[kept++] = index;
    }
    list.resize(kept);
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
    ForEachRunningBehaviour(Behaviour::kFixedUpdate, [](Behaviour& b) { b.FixedUpdate(); });
    ForEachModuleRunning(SceneModule::kFixedStep, [dt](std::size_t, SceneModule& m) { m.FixedStep(dt); });
    Time::EndFixedStep();
}

void Engine::RunRoutinePhase() {
    // Routines, then delayed invocations, then tweens (the modules after the invokes' slot). A
    // module passed over does nothing here, so the invokes may as well wait for the next one.
    const auto& entries = ModuleCatalog::Freeze();
    bool invoked = false;
    ForEachModuleRunning(SceneModule::kRoutinePhase, [&](std::size_t i, SceneModule& m) {
        if (!invoked && entries[i].order >= ModuleOrder::Invokes) {
            RunInvokes();
            invoked = true;
        }
        m.RoutinePhase();
    });
    if (!invoked)
        RunInvokes();
}

void Engine::Step(float realFrameSeconds) {
    SG_ASSERT(!_stepping, "Engine::Step called from inside a frame");
    if (_stepping) {
        Log::Error("[Core] Engine::Step called from inside a frame: ignored");
        return;
    }
    _stepping = true;

    // 1. Time
    Time::BeginFrame(realFrameSeconds);
    Time::AddRealTime(std::max(realFrameSeconds, 0.0f));

    // 2. Physics steps
    _stepsLastFrame = 0;
    _accumulator += Time::deltaTime();
    const float fixed = Time::fixedDeltaTime();
    while (_accumulator + kTimeToleranceSeconds >= fixed) {
        _accumulator -= fixed;
        RunFixedStep(fixed);
        ++_stepsLastFrame;
    }
    if (_accumulator < 0)
        _accumulator = 0;

    // 3. Input
    ForEachModuleRunning(SceneModule::kProcessInput, [](std::size_t, SceneModule& m) { m.ProcessInput(); });

    // 4. Start, Update
    RunStarts();
    ForEachRunningBehaviour(Behaviour::kUpdate, [](Behaviour& b) { b.Update(); });

    // 5. Routines, invokes, tweens
    RunRoutinePhase();

    // 6. Animation
    const float dt = Time::deltaTime();
    ForEachModuleRunning(SceneModule::kAnimate, [dt](std::size_t, SceneModule& m) { m.Animate(dt); });

    // 7. LateUpdate
    ForEachRunningBehaviour(Behaviour::kLateUpdate, [](Behaviour& b) { b.LateUpdate(); });

    // 8. Render
    ForEachModuleRunning(SceneModule::kRender, [](std::size_t, SceneModule& m) { m.Render(); });

    // 9. End of frame
    FlushDestroyed();
    _scene->CompactBehaviours();
    ForEachModuleRunning(SceneModule::kEndFrame, [](std::size_t, SceneModule& m) { m.EndFrame(); });
    for (std::size_t i = 0; i < _frameEndHooks.size(); ++i)
        _frameEndHooks[i]();
    detail::ReleaseStandIns();
    _stepping = false;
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
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (b && b->isActiveAndEnabled())
            b->OnApplicationPause(paused);
    }
}

void Engine::StopBehaviourWork(Behaviour& behaviour) {
    if (!_scene)
        return;
    const auto& modules = _scene->modules();
    for (std::size_t i = 0; i < modules.size(); ++i)
        modules[i]->OnBehaviourStopped(behaviour);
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
    const float now = Time::time();
    for (auto& inv : _invokeScratch) {
        if (!inv.fn || !inv.host)
            continue;
        if (inv.due <= now + kTimeToleranceSeconds) {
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
