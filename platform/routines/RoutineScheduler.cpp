/*
 * Runs routines as tasks, each with a stack of coroutine frames whose top is the one to step.
 * Start drives a new task at once up to its first wait; Tick later drives those whose wait has
 * passed, and Drive either records the next wait or finishes the task. Tasks that await another's
 * handle are woken by Finish through _readyWaiters instead of Tick's scan. Finished tasks stay in
 * _tasks until Compact, which holds off during a tick so that indices stay valid.
 */
#include "platform/routines/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/ModuleCatalog.h"
#include "platform/core/Time.h"
#include "platform/routines/RoutinePool.h"

// Waiters on a handle are resumed from a ready list drained at the end of the routine phase,
// not from inside the finishing routine's step: resuming one coroutine from within another
// would be symmetric transfer by the back door, which the web build's library cannot do.

namespace platform {

using detail::RoutineTask;

namespace {
// Initialising this constant does the registering; the constructor mentions it only so that it
// counts as used.
const bool kRegistered = ModuleCatalog::Register<RoutineScheduler>("Routines", ModuleOrder::Routines);
}

RoutineScheduler::RoutineScheduler(Scene&) {
    (void)kRegistered;
    _tasks.reserve(64);
    _readyWaiters.reserve(16);
    _drainScratch.reserve(16);
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(Behaviour& host, Routine routine) {
    auto task = std::allocate_shared<RoutineTask>(detail::RoutinePoolAllocator<RoutineTask>());
    task->_host = Ref<Behaviour>(&host);
    task->_hostKey = &host;
    // Drive gets a plain reference, so it needs _self to enter the task in another's waiter list.
    task->_self = task;
    // An empty routine leaves the stack empty; Drive then finishes the task and the handle
    // returned is already done.
    if (routine.valid())
        task->_stack.push_back(routine.Release());
    _tasks.push_back(task);
    Drive(*task);
    // During a tick the drain is left to the end of Tick.
    if (!_ticking)
        DrainReadyWaiters();
    return RoutineHandle(task);
}

void RoutineScheduler::DestroyFrames(RoutineTask& task) {
    // Goes from the innermost child outwards, since a child may refer to locals of its parent.
    while (!task._stack.empty()) {
        DestroyRoutineFrame(task._stack.back());
        task._stack.pop_back();
    }
}

void RoutineScheduler::Finish(RoutineTask& task) {
    if (task._finished)
        return;
    // Set before the frames go: destructors of their locals may call Stop again, and the check
    // above then returns.
    task._finished = true;
    DestroyFrames(task);
    // A task stopped while waiting must leave the awaited task's list; expired entries are dropped
    // along the way.
    if (task._awaited) {
        auto& w = task._awaited->_waiters;
        w.erase(std::remove_if(w.begin(), w.end(),
                               [&](const std::weak_ptr<RoutineTask>& p) {
                                   auto s = p.lock();
                                   return !s || s.get() == &task;
                               }),
                w.end());
        task._awaited.reset();
    }
    for (auto& weak : task._waiters) {
        if (auto waiter = weak.lock()) {
            if (!waiter->_finished)
                _readyWaiters.push_back(std::move(waiter));
        }
    }
    task._waiters.clear();
    _needsCompact = true;
}

void RoutineScheduler::Abort(RoutineTask& task) {
    if (task._finished)
        return;
    if (task._running) {
        task._stopRequested = true;  // its frame is executing; Drive finishes it afterwards
        return;
    }
    Finish(task);
}

void RoutineScheduler::Drive(RoutineTask& task) {
    // A running task is not suspended, and resuming it again would be undefined.
    if (task._finished || task._running)
        return;
    task._running = true;
    task._wait = RoutineTask::Wait::Run;
    // Each pass steps the top frame. The loop ends when a yield has to wait, or when the check
    // below finds no frames, a stop request or a lost host.
    while (true) {
        if (task._stack.empty() || task._stopRequested || !task._host) {
            task._running = false;
            Finish(task);
            return;
        }
        Routine::Handle h = task._stack.back();
        // A routine handed over after being stepped to its end by hand has nothing left to run
        // (resuming it would be undefined).
        const bool ran = !h.done();
        if (ran)
            h.resume();
        if (task._stopRequested)
            continue;
        Routine::promise_type& p = h.promise();
        if (h.done()) {
            // The flag lives in the frame, so it is read before the frame is destroyed. A failed
            // child takes its parents with it: the emptied stack makes the next pass finish the
            // task.
            bool failed = ran && p.failed;
            task._stack.pop_back();
            DestroyRoutineFrame(h);
            if (failed)
                DestroyFrames(task);
            continue;  // the parent continues in this same step
        }
        bool waits = true;
        switch (p.kind) {
            case YieldKind::Nested: {
                // Ownership moves to the stack; otherwise the parent's next Clear would destroy
                // the child a second time.
                Routine::Handle child = p.TakeNested();
                p.kind = YieldKind::None;
                if (child)
                    task._stack.push_back(child);
                waits = false;  // run the child's first step at once
                break;
            }
            case YieldKind::Handle: {
                const auto& awaited = p.awaited.task();
                // Nothing to wait for, or a wait on itself that could never end: the routine goes
                // on in this step.
                if (!awaited || awaited->_finished || awaited.get() == &task) {
                    waits = false;
                } else {
                    task._wait = RoutineTask::Wait::Handle;
                    task._awaited = awaited;
                    awaited->_waiters.push_back(task._self);
                }
                break;
            }
            case YieldKind::Condition:
                // A condition already met costs no frame.
                if (!p.condition || !p.condition->keepWaiting()) {
                    waits = false;
                } else {
                    task._wait = RoutineTask::Wait::Condition;
                    task._minFrame = Time::frameCount() + 1;
                }
                break;
            case YieldKind::Seconds:
                task._wait = RoutineTask::Wait::Seconds;
                task._startTime = Time::time();
                task._seconds = p.seconds;
                // Even a wait of zero seconds lasts until the next frame.
                task._minFrame = Time::frameCount() + 1;
                break;
            case YieldKind::NextFrame:
            case YieldKind::None:
                task._wait = RoutineTask::Wait::NextFrame;
                task._minFrame = Time::frameCount() + 1;
                break;
        }
        if (waits)
            break;
    }
    task._running = false;
    // keepWaiting may itself stop this task, after the check inside the loop has passed.
    if (task._stopRequested)
        Finish(task);
}

bool RoutineScheduler::IsReady(RoutineTask& task) const {
    if (task._finished || task._running || task._stack.empty())
        return false;
    switch (task._wait) {
        case RoutineTask::Wait::Run:
            return true;
        case RoutineTask::Wait::NextFrame:
            return Time::frameCount() >= task._minFrame;
        case RoutineTask::Wait::Seconds:
            // Half a second begun at time 2 is ready at 2.5 less the tolerance, so a small
            // rounding error does not cost another frame.
            return Time::frameCount() >= task._minFrame &&
                   Time::time() - task._startTime + kTimeToleranceSeconds >= task._seconds;
        case RoutineTask::Wait::Handle:
            return !task._awaited || task._awaited->_finished;
        case RoutineTask::Wait::Condition: {
            if (Time::frameCount() < task._minFrame)
                return false;
            WaitCondition* c = task._stack.back().promise().condition;
            return !c || !c->keepWaiting();
        }
    }
    return false;
}

void RoutineScheduler::Tick() {
    _ticking = true;
    // Tasks started during this tick lie beyond n; Start has already run their first step.
    std::size_t n = _tasks.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Refers to the task itself, not its slot, so it survives _tasks growing when a routine
        // starts another.
        RoutineTask& task = *_tasks[i];
        if (task._finished)
            continue;
        if (!task._host) {
            Finish(task);
            continue;
        }
        if (task._wait == RoutineTask::Wait::Handle)
            continue;  // resumed by the ready list
        if (IsReady(task))
            Drive(task);
    }
    // Runs with _ticking still set, so routines stopped by the woken ones are not compacted away
    // yet.
    DrainReadyWaiters();
    _ticking = false;
    Compact();
}

void RoutineScheduler::DrainReadyWaiters() {
    // A waiter resumed here may stop or start routines, which drains again; that inner drain
    // would swap out the list this loop is walking. The loop below picks up what they woke.
    if (_draining)
        return;
    _draining = true;
    while (!_readyWaiters.empty()) {
        _drainScratch.clear();
        // The swap gives the loop a list that Finish cannot grow; tasks woken meanwhile collect in
        // _readyWaiters for the next pass.
        _drainScratch.swap(_readyWaiters);
        for (auto& waiter : _drainScratch) {
            // Since it was queued, the waiter may have been stopped or have moved on to another
            // wait.
            if (waiter->_finished || waiter->_wait != RoutineTask::Wait::Handle)
                continue;
            if (waiter->_awaited && !waiter->_awaited->_finished)
                continue;
            waiter->_awaited.reset();
            Drive(*waiter);
        }
        _drainScratch.clear();
    }
    _draining = false;
}

void RoutineScheduler::Compact() {
    if (!_needsCompact || _ticking)
        return;
    _needsCompact = false;
    _tasks.erase(std::remove_if(_tasks.begin(), _tasks.end(),
                                [](const std::shared_ptr<RoutineTask>& t) { return t->_finished; }),
                 _tasks.end());
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (!handle.task())
        return;
    Abort(*handle.task());
    if (!_ticking)
        DrainReadyWaiters();
    Compact();
}

void RoutineScheduler::StopAll(const Behaviour& host) {
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        // Compares the plain address, so the match does not depend on _host still being set.
        if (_tasks[i]->_hostKey == &host)
            Abort(*_tasks[i]);
    }
    if (!_ticking)
        DrainReadyWaiters();
    Compact();
}

void RoutineScheduler::StopEverything() {
    for (auto& t : _tasks) {
        // Cleared first so that nobody is woken during the teardown. A task whose frame is
        // executing is only marked, as that frame cannot be destroyed yet.
        t->_waiters.clear();
        t->_stopRequested = true;
        if (!t->_running) {
            t->_finished = true;
            DestroyFrames(*t);
            t->_awaited.reset();
        }
    }
    _readyWaiters.clear();
    _tasks.clear();
}

std::size_t RoutineScheduler::runningCount() const {
    std::size_t n = 0;
    // Finished tasks may still be listed until Compact runs, so they are left out of the count.
    for (auto& t : _tasks)
        n += t->_finished ? 0 : 1;
    return n;
}

}  // namespace platform
