#pragma once
// Runs started routines once per frame in the routine phase, honouring their wait
// instructions. One per running engine, as a module of its scene. Never resumes one coroutine from inside
// another (no symmetric transfer): every resume is made here, from a plain loop.

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneModule.h"
#include "platform/routines/Routine.h"

namespace platform {

class Behaviour;
class RoutineScheduler;
class Scene;

namespace detail {

// The frames of one task, the started routine first and the running child last. The first
// kInline live inside the task (which is pooled), so starting a routine allocates no stack;
// deeper nesting spills to a vector that keeps its capacity.
class FrameStack {
public:
    static constexpr std::size_t kInline = 8;
    bool empty() const { return _size == 0; }
    Routine::Handle& back() { return _size <= kInline ? _inline[_size - 1] : _spill[_size - 1 - kInline]; }
    void push_back(Routine::Handle h) {
        if (_size < kInline)
            _inline[_size] = h;
        else
            _spill.push_back(h);
        ++_size;
    }
    void pop_back() {
        if (_size > kInline)
            _spill.pop_back();
        --_size;
    }

private:
    std::array<Routine::Handle, kInline> _inline {};
    std::vector<Routine::Handle> _spill;
    std::size_t _size = 0;
};

class RoutineTask {
public:
    bool finished() const { return _finished; }

private:
    friend class platform::RoutineScheduler;
    enum class Wait { Run, NextFrame, Seconds, Handle, Condition };
    Ref<Behaviour> _host;
    const Behaviour* _hostKey = nullptr;
    FrameStack _stack;
    Wait _wait = Wait::Run;
    int _minFrame = 0;
    float _startTime = 0;
    float _seconds = 0;
    std::shared_ptr<RoutineTask> _awaited;
    std::vector<std::weak_ptr<RoutineTask>> _waiters;
    std::weak_ptr<RoutineTask> _self;
    bool _finished = false;
    bool _running = false;
    bool _stopRequested = false;
};

}  // namespace detail

class RoutineScheduler final : public SceneModule {
public:
    explicit RoutineScheduler(Scene& scene);
    ~RoutineScheduler() override;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine and runs its first step at once.
    RoutineHandle Start(Behaviour& host, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Behaviour& host);
    void StopEverything();

    // The routine phase of one frame: every routine whose wait is over resumes.
    void Tick();
    void RoutinePhase() override { Tick(); }
    void OnBehaviourStopped(Behaviour& behaviour) override { StopAll(behaviour); }
    std::size_t runningCount() const;

private:
    void Drive(detail::RoutineTask& task);
    bool IsReady(detail::RoutineTask& task) const;
    void Finish(detail::RoutineTask& task);
    void DestroyFrames(detail::RoutineTask& task);
    void Abort(detail::RoutineTask& task);
    void DrainReadyWaiters();
    void Compact();

    std::vector<std::shared_ptr<detail::RoutineTask>> _tasks;
    std::vector<std::shared_ptr<detail::RoutineTask>> _readyWaiters;
    std::vector<std::shared_ptr<detail::RoutineTask>> _drainScratch;
    bool _ticking = false;
    bool _draining = false;
    bool _needsCompact = false;
};

}  // namespace platform
