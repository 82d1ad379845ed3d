#pragma once
// Waits on several routines run side by side: starts them all on a host and waits for each.
// (Corvix::Scripts::Utils::Async steps them itself, one at a time, instead.)

#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/routines/Routine.h"

class Async {
public:
    // In its first step starts every routine on `owner`, in list order, then waits on their
    // handles in that order; ends when the last of them to finish has ended. Their own waits are
    // honoured by the scheduler. Stopping this routine early leaves the started ones running.
    static platform::Routine CoWait(platform::Behaviour& owner, std::vector<platform::Routine> enumerators);

    template <class... Routines,
              class = std::enable_if_t<(std::is_same_v<std::decay_t<Routines>, platform::Routine> && ...)>>
    static platform::Routine CoWait(platform::Behaviour& owner, Routines&&... enumerators) {
        std::vector<platform::Routine> list;
        list.reserve(sizeof...(Routines));
        (list.push_back(std::move(enumerators)), ...);
        return CoWait(owner, std::move(list));
    }
};
