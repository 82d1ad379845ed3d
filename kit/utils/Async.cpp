/*
 * Drives several routines from inside one, with a flag per routine that falls to 0 once its
 * MoveNext reports the end and keeps it from being stepped again.
 */
#include "kit/utils/Async.h"

#include <algorithm>

namespace Corvix::Scripts::Utils {

platform::Routine Async::CoWait(std::vector<platform::Routine> enumerators) {
    std::vector<char> waiting(enumerators.size(), 1);
    while (std::find(waiting.begin(), waiting.end(), 1) != waiting.end()) {
        for (std::size_t idx = 0; idx < enumerators.size(); ++idx) {
            if (!waiting[idx])
                continue;
            waiting[idx] = enumerators[idx].MoveNext() ? 1 : 0;
            co_yield nullptr;
        }
    }
}

}  // namespace Corvix::Scripts::Utils
