/*
 * Keeps one process-wide list of module factories, filled by registration and sorted into phase
 * order once, at the first Freeze. Slots are handed out by registration order, so sorting moves
 * the entries but a module's slot number stays valid.
 */
#include "platform/core/ModuleCatalog.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform {
namespace {

struct CatalogState {
    std::vector<ModuleCatalog::Entry> entries;  // in registration order until frozen
    bool frozen = false;
};

CatalogState& S() {
    // Created on first use, so registrations from other files' static initialisers find it ready.
    static CatalogState state;
    return state;
}

}  // namespace

bool ModuleCatalog::Add(const char* name, int order, int& slot, Factory create) {
    CatalogState& s = S();
    if (slot >= 0)
        return true;
    if (s.frozen) {
        Log::Error(Str("[Core] module '", name, "' registered after the first engine was made: refused"));
        return false;
    }
    slot = static_cast<int>(s.entries.size());
    s.entries.push_back({name, order, slot, create});
    return true;
}

const std::vector<ModuleCatalog::Entry>& ModuleCatalog::Freeze() {
    CatalogState& s = S();
    if (!s.frozen) {
        s.frozen = true;
        // Equal orders keep their registration sequence.
        std::stable_sort(s.entries.begin(), s.entries.end(),
                         [](const Entry& a, const Entry& b) { return a.order < b.order; });
    }
    return s.entries;
}

std::size_t ModuleCatalog::slotCount() {
    return S().entries.size();
}

}  // namespace platform
