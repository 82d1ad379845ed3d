#pragma once
// A lazy coroutine that produces values with co_yield, pulled one at a time with MoveNext().
// Nothing runs before the first MoveNext(); destroying the generator releases its frame (and
// every local in it) wherever it was suspended.
//
//   Generator<int> CoCount(int n) { for (int i = 0; i < n; ++i) co_yield i; }

#include <exception>
#include <type_traits>
#include <utility>

#include "platform/routines/Coroutine.h"
#include "platform/routines/RoutinePool.h"

namespace platform {

namespace detail {
void ReportGeneratorException(std::exception_ptr error);
}

template <class T>
class Generator {
public:
    struct promise_type {
        // The yielded value lives in the suspended co_yield expression until the next resume.
        const T* current = nullptr;

        static void* operator new(std::size_t size) { return detail::AllocateRoutineBlock(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::FreeRoutineBlock(frame, size);
        }

        Generator get_return_object() { return Generator(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        coro::suspend_always yield_value(const T& value) noexcept {
            current = &value;
            return {};
        }
        void return_void() { current = nullptr; }
        void unhandled_exception() {
            current = nullptr;
            detail::ReportGeneratorException(std::current_exception());
        }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Generator() = default;
    Generator(Generator&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Generator& operator=(Generator&& o) noexcept {
        if (this != &o) {
            Release();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;
    ~Generator() { Release(); }

    // Runs to the next value; false once the body has ended (or failed, which is logged).
    bool MoveNext() {
        if (!_handle || _handle.done())
            return false;
        _handle.resume();
        return !_handle.done() && _handle.promise().current;
    }
    // The value of the last successful MoveNext(); valid until the next MoveNext() or Release().
    const T& Current() const { return *_handle.promise().current; }
    void Release() {
        if (_handle)
            _handle.destroy();
        _handle = {};
    }

private:
    explicit Generator(Handle h) : _handle(h) {}
    Handle _handle;
};

}  // namespace platform
