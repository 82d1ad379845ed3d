#pragma once
// A resumable routine: a lazy coroutine (nothing runs until it is stepped) that yields wait
// instructions. Step it by hand with MoveNext()/Current(), or start it on a behaviour with
// Behaviour::StartRoutine, which hands it to the engine's scheduler.
//
//   Routine CoBlink() {
//       co_yield nullptr;                  // next frame
//       co_yield WaitForSeconds{0.5f};     // half a second of scaled time
//       co_yield CoOther();                // nested: runs at once, continues when it has ended
//       co_yield handle;                   // a started routine has ended
//       WaitUntil whenReady([&] { return ready; });
//       co_yield whenReady;             // a named condition (see below)
//   }
//
// Never build a temporary with a destructor in the arguments of a call inside a co_yield
// expression (a lambda with captures, a std::function, a string): GCC 12 may destroy it before
// the routine resumes. Name it in a local first, then `co_yield Call(local)`.

#include <exception>
#include <memory>
#include <type_traits>

#include "platform/routines/Coroutine.h"
#include "platform/routines/RoutinePool.h"
#include "platform/routines/WaitInstructions.h"

namespace platform {

namespace detail {
class RoutineTask;
}

// Refers to a routine started on a behaviour. Empty when the start was refused.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineTask> task) : _task(std::move(task)) {}
    bool valid() const { return _task != nullptr; }
    // Ended, stopped, or never started.
    bool isDone() const;
    explicit operator bool() const { return valid(); }
    const std::shared_ptr<detail::RoutineTask>& task() const { return _task; }
    bool operator==(const RoutineHandle& o) const { return _task == o._task; }

private:
    std::shared_ptr<detail::RoutineTask> _task;
};

enum class YieldKind { None, NextFrame, Seconds, Nested, Handle, Condition };

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct promise_type {
        YieldKind kind = YieldKind::None;
        float seconds = 0;
        Handle nested;
        RoutineHandle awaited;
        WaitCondition* condition = nullptr;
        std::shared_ptr<WaitCondition> ownedCondition;
        bool failed = false;

        // Frames come from the routine pool, so starting a routine in a physics step is free.
        static void* operator new(std::size_t size) { return detail::AllocateRoutineBlock(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::FreeRoutineBlock(frame, size);
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() { Clear(); }
        void unhandled_exception();

        coro::suspend_always yield_value(std::nullptr_t) {
            Clear();
            kind = YieldKind::NextFrame;
            return {};
        }
        coro::suspend_always yield_value(WaitForSeconds wait) {
            Clear();
            kind = YieldKind::Seconds;
            seconds = wait.seconds;
            return {};
        }
        coro::suspend_always yield_value(Routine&& child) {
            Clear();
            kind = YieldKind::Nested;
            nested = child.Release();
            return {};
        }
        coro::suspend_always yield_value(RoutineHandle handle) {
            Clear();
            kind = YieldKind::Handle;
            awaited = std::move(handle);
            return {};
        }
        // A named condition must outlive the wait (a local of the routine).
        coro::suspend_always yield_value(WaitCondition& condition_) {
            Clear();
            kind = YieldKind::Condition;
            condition = &condition_;
            return {};
        }
        // A temporary condition is moved into the routine as a safety net: GCC 12 may destroy
        // temporaries of a co_yield expression before the routine resumes. Name conditions first.
        template <class T, class = std::enable_if_t<std::is_base_of_v<WaitCondition, T> &&
                                                    !std::is_lvalue_reference_v<T> && !std::is_const_v<T>>>
        coro::suspend_always yield_value(T&& condition_) {
            return yield_value(std::make_shared<T>(std::move(condition_)));
        }
        template <class T, class = std::enable_if_t<std::is_base_of_v<WaitCondition, T>>>
        coro::suspend_always yield_value(std::shared_ptr<T> condition_) {
            Clear();
            kind = YieldKind::Condition;
            ownedCondition = std::move(condition_);
            condition = ownedCondition.get();
            return {};
        }

        // Drops what the last yield held; a nested routine not yet taken is destroyed.
        void Clear();
        Handle TakeNested() {
            Handle h = nested;
            nested = {};
            return h;
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Advances one step. Returns true when the routine yielded, false once it has ended.
    // Yielded instructions are not honoured here: the caller decides what to do with Current().
    bool MoveNext();
    // What the last step yielded (None before the first step and after the end).
    YieldKind Current() const;
    bool done() const { return !_handle || _handle.done(); }
    bool valid() const { return static_cast<bool>(_handle); }
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }
    promise_type* promise() const { return _handle ? &_handle.promise() : nullptr; }

private:
    Handle _handle;
};

// Destroys a coroutine frame and, first, any nested routine it still holds.
void DestroyRoutineFrame(Routine::Handle h);

}  // namespace platform
