#include "kit/Async.h"

#include "platform/core/Log.h"
#include "platform/core/Ref.h"

namespace {

// The owner is held by Ref: the body first runs when the routine is stepped, by which time a
// plain reference could dangle.
platform::Routine CoStartAndWait(platform::Ref<platform::Behaviour> owner,
                                 std::vector<platform::Routine> enumerators) {
    if (!owner) {
        platform::Log::Error("[Async] CoWait: the owner behaviour has been destroyed");
        co_return;
    }
    std::vector<platform::RoutineHandle> handles;
    handles.reserve(enumerators.size());
    for (auto& routine : enumerators)
        handles.push_back(owner->StartRoutine(std::move(routine)));
    for (const auto& handle : handles)
        co_yield handle;
}

}  // namespace

platform::Routine Async::CoWait(platform::Behaviour& owner, std::vector<platform::Routine> enumerators) {
    return CoStartAndWait(platform::Ref<platform::Behaviour>(&owner), std::move(enumerators));
}
