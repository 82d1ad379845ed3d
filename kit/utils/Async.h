#pragma once
// Runs several routines by stepping them itself, round-robin, one step per frame in turn.
// (The global ::Async starts them on a host instead and lets the scheduler run them side by
// side.)

#include <type_traits>
#include <utility>
#include <vector>

#include "platform/routines/Routine.h"

namespace Corvix::Scripts::Utils {

class Async {
public:
    // Each frame advances exactly one unfinished routine by one step, in index order; finished
    // ones are skipped without costing a frame. What the routines yield is discarded: their
    // waits are not honoured and nested routines they yield are not run. Ends in the step after
    // the one in which the last routine ended; no routines ends in the first step.
    static platform::Routine CoWait(std::vector<platform::Routine> enumerators);

    template <class... Routines,
              class = std::enable_if_t<(std::is_same_v<std::decay_t<Routines>, platform::Routine> && ...)>>
    static platform::Routine CoWait(Routines&&... enumerators) {
        std::vector<platform::Routine> list;
        list.reserve(sizeof...(Routines));
        (list.push_back(std::move(enumerators)), ...);
        return CoWait(std::move(list));
    }
};

}  // namespace Corvix::Scripts::Utils
