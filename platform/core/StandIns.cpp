#include <memory>
#include <vector>

#include "platform/core/Ref.h"

// One shared stand-in per type was rejected: a name written through one empty reference read
// back through an unrelated one, and components added to it piled up.

namespace platform::detail {
namespace {
std::vector<std::unique_ptr<Object>>& Kept() {
    static auto* kept = new std::vector<std::unique_ptr<Object>>();  // outlives static Refs
    return *kept;
}
}  // namespace

Object* KeepStandIn(std::unique_ptr<Object> standIn) {
    Object* raw = standIn.get();
    Kept().push_back(std::move(standIn));
    return raw;
}

void ReleaseStandIns() {
    // Freeing a stand-in may hand out another (a component's destructor using its owner).
    while (!Kept().empty()) {
        std::vector<std::unique_ptr<Object>> batch;
        batch.swap(Kept());
        batch.clear();
    }
}

}  // namespace platform::detail
