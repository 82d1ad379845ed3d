#include "platform/core/Assert.h"

#include <cstdlib>

#include "platform/core/Log.h"

namespace platform::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    Log::Error(Str("[Assert] ", file, ":", line, ": ", message, " (", condition, ")"));
    std::abort();
}

}  // namespace platform::detail
