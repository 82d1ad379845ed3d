/*
 * Forwards each start to the host behaviour after testing the reference, since the host can be
 * destroyed while the delegator is still held.
 */
#include "kit/utils/CoroutineDelegator.h"

#include "platform/core/Log.h"

namespace Corvix::Scripts::Utils {

CoroutineDelegator::CoroutineDelegator(platform::Behaviour& agent) : _agent(&agent) {}

platform::RoutineHandle CoroutineDelegator::Start(platform::Routine enumerator) {
    if (!_agent) {
        platform::Log::Error("[CoroutineDelegator] Start: the host behaviour has been destroyed");
        return {};
    }
    return _agent->StartRoutine(std::move(enumerator));
}

}  // namespace Corvix::Scripts::Utils
