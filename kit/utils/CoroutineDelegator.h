#pragma once
// Lets a plain class start routines without being a component: every start goes to one host
// behaviour. The delegator owns nothing; started routines belong to the host and the scheduler
// (they stop with the host).

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace Corvix::Scripts::Utils {

class CoroutineDelegator {
public:
    explicit CoroutineDelegator(platform::Behaviour& agent);

    // The scheduler's handle of the started routine; empty (with a logged error) when the host
    // is gone or refuses the start (inactive).
    platform::RoutineHandle Start(platform::Routine enumerator);

private:
    const platform::Ref<platform::Behaviour> _agent;
};

}  // namespace Corvix::Scripts::Utils
