#pragma once
// Preconditions that a correct caller never breaks. In debug builds a broken one logs the
// condition with its place and stops the program, so the fault is seen where it happens; in
// other builds it costs nothing, and the code after it logs and returns as usual.
//
//   SG_ASSERT(!_stepping, "Engine::Step called from inside a frame");
//   if (_stepping) { Log::Error(...); return; }

#ifndef NDEBUG
#define SG_ASSERT(condition, message)                                                  \
    do {                                                                               \
        if (!(condition))                                                              \
            ::platform::detail::AssertFailed(#condition, message, __FILE__, __LINE__); \
    } while (false)
#else
#define SG_ASSERT(condition, message) \
    do {                              \
    } while (false)
#endif

namespace platform::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}
