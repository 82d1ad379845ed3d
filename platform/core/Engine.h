#pragma once
// The frame loop and the engine-wide services (scene, routine scheduler, deferred destruction,
// delayed invocation). One engine is current at a time; tests make their own and drive it one
// frame at a time with a given frame time.
//
// One frame: time; physics steps (FixedUpdate, simulation, contacts); input; Start, Update;
// routines, invokes, tweens; animation; LateUpdate; render; deferred destruction.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/routines/RoutineScheduler.h"

namespace platform {

class Behaviour;

struct EngineOptions {
    unsigned seed = 0;
    int screenWidth = 810;
    int screenHeight = 1755;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();

    Scene& scene() { return *_scene; }
    RoutineScheduler& routines() { return _routines; }

    // Runs one frame whose real duration was `realFrameSeconds`.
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

    // Hooks of modules that live beside the scene (the tween runner, the host's screenshots).
    // Called every frame: routine-phase hooks after the routines, frame-end hooks last.
    void AddRoutinePhaseHook(std::function<void()> fn) { _routinePhaseHooks.push_back(std::move(fn)); }
    void AddFrameEndHook(std::function<void()> fn) { _frameEndHooks.push_back(std::move(fn)); }
    // Global services (the resource store) reset when an engine starts and stops.
    static void AddResetHook(std::function<void()> fn);

private:
    void RunStarts();
    void RunFixedStep(float dt);
    void RunInvokes();
    void FlushDestroyed();

    struct PendingInvoke {
        Ref<Behaviour> host;
        const Behaviour* key;
        std::string name;
        std::function<void()> fn;
        float due;
    };

    Engine* _previous = nullptr;
    std::unique_ptr<Scene> _scene;
    RoutineScheduler _routines;
    std::vector<Ref<Object>> _pendingDestroy;
    std::vector<Ref<Object>> _destroyScratch;
    std::vector<PendingInvoke> _invokes;
    std::vector<PendingInvoke> _invokeScratch;
    std::vector<std::function<void()>> _routinePhaseHooks;
    std::vector<std::function<void()>> _frameEndHooks;
    float _accumulator = 0;
    int _stepsLastFrame = 0;
    bool _paused = false;
};

}  // namespace platform
