/*
 * Keeps the place and the first error of one file being read. Readers update the place as they go,
 * Fail turns it into a message, and Defer stores it with a fixup so that RunFixups can restore it
 * and late errors still name the right field.
 */
#include "platform/assets/LoadContext.h"

#include "platform/core/SceneObject.h"

namespace platform {

std::string LoadContext::PlaceOfError() const {
    if (!object)
        return objectPath.empty() ? std::string("(top)") : objectPath;
    std::vector<const std::string*> names;
    for (const SceneObject* o = object; o; o = o->parentObject())
        names.push_back(&o->name());
    // A path hundreds of levels deep is shortened to its two ends.
    constexpr std::size_t kShownEachEnd = 3;
    std::string path;
    for (std::size_t i = names.size(); i-- > 0;) {
        std::size_t fromTop = names.size() - 1 - i;
        // Paths of up to 8 names are shown whole. With 10 names, positions 3 to 6 from the top are
        // dropped, leaving the first three, "…" and the last three.
        if (names.size() > 2 * kShownEachEnd + 2 && fromTop >= kShownEachEnd && i >= kShownEachEnd) {
            if (fromTop == kShownEachEnd)
                path += "/…";
            continue;
        }
        if (!path.empty())
            path += "/";
        path += *names[i];
    }
    if (!component.empty())
        path += " (" + component + ")";
    return path;
}

bool LoadContext::Fail(const std::string& why) {
    if (_error.empty()) {
        _error = file + ": " + PlaceOfError();
        if (!field.empty())
            _error += ": field '" + field + "'";
        _error += ": " + why;
    }
    return false;
}

void LoadContext::Defer(std::function<bool(LoadContext&)> fixup) {
    _fixups.push_back({object, component, objectPath, field, std::move(fixup)});
}

bool LoadContext::RunFixups() {
    for (std::size_t i = 0; i < _fixups.size(); ++i) {
        Fixup& f = _fixups[i];
        object = f.object;
        component = f.component;
        objectPath = f.objectPath;
        field = f.field;
        if (!f.fn(*this))
            return false;
    }
    _fixups.clear();
    // A fixup that called Fail but returned true still fails the run.
    return !failed();
}

}  // namespace platform
