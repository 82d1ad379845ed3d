#pragma once
// The one place that names the coroutine library: <coroutine> where the standard library has
// it, <experimental/coroutine> (older libc++, used by the web build) otherwise.

#if __has_include(<coroutine>) && !defined(SG_FORCE_EXPERIMENTAL_COROUTINE)
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace platform::coro
#else
#include <experimental/coroutine>
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace platform::coro
#endif
