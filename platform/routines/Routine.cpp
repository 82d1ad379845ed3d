/*
 * Steps a routine by hand and tears down its frame. The promise holds what the last co_yield asked
 * for, and Clear empties it at the next yield, at the end and before the frame is destroyed. A
 * Routine owns its frame until Release hands it over.
 */
#include "platform/routines/Routine.h"

#include "platform/core/Log.h"
#include "platform/routines/RoutineScheduler.h"

namespace platform {

void Routine::promise_type::unhandled_exception() {
    failed = true;
    Clear();
    try {
        // A bare throw works because the coroutine calls this function from inside its own catch
        // handler.
        throw;
    } catch (const std::exception& e) {
        Log::Error(Str("[Routine] routine ended by an exception: ", e.what()));
    } catch (...) {
        Log::Error("[Routine] routine ended by an unknown exception");
    }
}

void Routine::promise_type::Clear() {
    if (nested) {
        // Recurses through Clear, so a whole chain of untaken children is destroyed.
        DestroyRoutineFrame(nested);
        nested = {};
    }
    awaited = {};
    condition = nullptr;
    ownedCondition.reset();
    kind = YieldKind::None;
}

void DestroyRoutineFrame(Routine::Handle h) {
    if (!h)
        return;
    h.promise().Clear();
    h.destroy();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        DestroyRoutineFrame(_handle);
        _handle = o._handle;
        o._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    DestroyRoutineFrame(_handle);
}

bool Routine::MoveNext() {
    if (done())
        return false;
    _handle.resume();
    return !_handle.done();
}

YieldKind Routine::Current() const {
    if (!_handle || _handle.done())
        return YieldKind::None;
    return _handle.promise().kind;
}

bool RoutineHandle::isDone() const {
    return !_task || _task->finished();
}

}  // namespace platform
