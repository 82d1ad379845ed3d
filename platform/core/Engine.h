#pragma once
// The frame loop and the engine-wide services (scene, deferred destruction, delayed
// invocation). One engine is current at a time; tests make their own and drive it one frame at
// a time with a given frame time.
//
// One frame: time; physics steps (FixedUpdate, simulation, contacts); input; Start, Update;
// routines, invokes, tweens; animation; LateUpdate; render; deferred destruction. The modules
// that serve the phases are fixed when the engine is made (see ModuleCatalog).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace platform {

class Behaviour;

struct EngineOptions {
    unsigned seed = 0;
    int screenWidth = kDefaultScreenWidth;
    int screenHeight = kDefaultScreenHeight;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();

    Scene& scene() { return *_scene; }
    // The running engine's module of type T, or null (no engine, or T is not linked in).
    template <class T>
    static T* CurrentModule() {
        Engine* e = current();
        return e ? e->_scene->GetModule<T>() : nullptr;
    }

    // Runs one frame whose real duration was `realFrameSeconds`. Not re-entrant.
    void Step(float realFrameSeconds);
    void RunFrames(int frames, float frameSeconds);
    int physicsStepsLastFrame() const { return _stepsLastFrame; }

    // OnApplicationPause(paused) to every behaviour of the scene (host: focus loss, minimise).
    void SetPaused(bool paused);
    bool paused() const { return _paused; }

    void QueueDestroy(Object& object);
    void AddInvoke(Behaviour& host, std::string name, std::function<void()> fn, float seconds);
    void CancelInvokes(const Behaviour& host, const std::string* name = nullptr);
    bool IsInvoking(const Behaviour& host, const std::string* name) const;
    // Every module drops what `behaviour` hosts (routines); called when it is destroyed or its
    // object deactivated.
    void StopBehaviourWork(Behaviour& behaviour);

    // Called last in every frame (the host's screenshots). Add them before the first frame.
    void AddFrameEndHook(std::function<void()> fn) { _frameEndHooks.push_back(std::move(fn)); }

private:
    void RunStarts();
    void RunFixedStep(float dt);
    void RunRoutinePhase();
    void RunInvokes();
    void FlushDestroyed();
    // `call` on every started, active and enabled behaviour. Behaviours created by a callback
    // wait for the next pass; destroyed ones leave a null slot until the frame ends.
    template <class F>
    void ForEachRunningBehaviour(unsigned char hook, F&& call);
    // `call` on every module that runs `hook`, in module order.
    template <class F>
    void ForEachModuleRunning(SceneModule::Hook hook, F&& call);

    struct PendingInvoke {
        Ref<Behaviour> host;
        const Behaviour* key;
        std::string name;
        std::function<void()> fn;
        float due;
    };

    Engine* _previous = nullptr;
    std::unique_ptr<Scene> _scene;
    std::vector<Ref<Object>> _pendingDestroy;
    std::vector<Ref<Object>> _destroyScratch;
    std::vector<PendingInvoke> _invokes;
    std::vector<PendingInvoke> _invokeScratch;
    std::vector<std::function<void()>> _frameEndHooks;
    float _accumulator = 0;
    int _stepsLastFrame = 0;
    bool _paused = false;
    bool _stepping = false;
    // Per frame hook (by its bit's position), the indices of the modules that run it: a frame
    // walks a dozen modules six times, and most hooks of most modules are SceneModule's own.
    // A module leaves a list once its hook has run as SceneModule's own.
    static constexpr int kModuleHooks = 6;
    std::vector<std::size_t> _hookModules[kModuleHooks];
};

}  // namespace platform
