#pragma once
// Internal to the resource store: the state of one file being read. This header and the file
// readers are the only places that see the JSON library; public headers never include them.

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class SceneObject;

using Json = nlohmann::json;

class LoadContext {
public:
    std::string file;
    // The place being read. Inside an object tree `object` (and the component type being read)
    // names it, and the path is put together from the object's parents only when an error needs
    // it; readers outside a tree set `objectPath` instead.
    const SceneObject* object = nullptr;
    std::string component;
    std::string objectPath;
    std::string field;

    // Records the first failure as "<file>: <object path>: field '<field>': <why>" and returns
    // false, so readers can `return ctx.Fail(...)`.
    bool Fail(const std::string& why);
    bool failed() const { return !_error.empty(); }
    const std::string& error() const { return _error; }

    std::unordered_map<std::string, SceneObject*> ids;
    // Reference fixups run once every object of the file exists, in the order they were added.
    void Defer(std::function<bool(LoadContext&)> fixup);
    std::size_t deferredCount() const { return _fixups.size(); }
    bool RunFixups();

private:
    std::string PlaceOfError() const;

    std::string _error;
    struct Fixup {
        const SceneObject* object;
        std::string component;
        std::string objectPath;
        std::string field;
        std::function<bool(LoadContext&)> fn;
    };
    std::vector<Fixup> _fixups;
};

}  // namespace platform
