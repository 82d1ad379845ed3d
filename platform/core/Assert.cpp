#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/Log.h"

namespace platform::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    const std::string text = Str("[Assert] ", file, ":", line, ": ", message, " (", condition, ")");
    Log::Error(text);
    // Straight to stderr as well: the log sink may be a test's capture, and the program ends here.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace platform::detail
