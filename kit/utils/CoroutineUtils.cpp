/*
 * Waits by summing frame times: a duration of 0.05 at a steady 0.02 takes three yields.
 */
#include "kit/utils/CoroutineUtils.h"

#include "platform/core/Time.h"

namespace Corvix::Scripts::Utils {

platform::Routine CoroutineUtils::CoWait(float duration) {
    float time = 0;
    while (time < duration) {
        time += platform::Time::deltaTime();
        co_yield nullptr;
    }
}

}  // namespace Corvix::Scripts::Utils
