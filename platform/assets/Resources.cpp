#include "platform/assets/Resources.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "platform/assets/ObjectFileReader.h"
#include "platform/assets/ReadFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/ModuleCatalog.h"
#include "platform/core/Scene.h"

// Templates live in a scene of their own that is never live: their components are never awoken
// and never updated, so a loaded template is pure data until it is instantiated.
// A load that starts another load (a field naming a template or an asset) recurses; the store
// keeps the chain of loads under way to refuse a file that reaches itself again, and to bound
// how many files deep the recursion goes.

namespace fs = std::filesystem;

namespace platform {
namespace {

struct Loader {
    std::type_index type;
    std::string extension;
    Resources::LoaderFn fn;
};

struct StoreState {
    std::string root = SG_DEFAULT_RESOURCES;
    std::unique_ptr<Scene> templates;
    std::unordered_map<std::string, SceneObject*> templateCache;
    std::unordered_map<std::string, std::unique_ptr<Object>> assets;
    std::unordered_map<const Object*, std::string> paths;
    std::vector<Loader> loaders;
    std::vector<std::string> loading;  // store paths being loaded, outermost first
};

StoreState& S() {
    static StoreState* state = new StoreState();
    return *state;
}

// Each engine starts, and leaves, with the shipped resource folder and nothing cached. Made
// first and destroyed last of the engine's modules, so no loaded asset outlives the renderer's
// users or is used before the store is fresh.
class StoreReset final : public SceneModule {
public:
    explicit StoreReset(Scene&) { Reset(); }
    ~StoreReset() override { Reset(); }

private:
    static void Reset() {
        Resources::UnloadAll();
        S().root = SG_DEFAULT_RESOURCES;
    }
};
const bool kStoreResetRegistered = ModuleCatalog::Register<StoreReset>("Resources", ModuleOrder::Resources);

Scene& TemplateScene() {
    StoreState& s = S();
    if (!s.templates)
        s.templates = std::make_unique<Scene>("Templates", false);
    return *s.templates;
}

constexpr std::size_t kMaxNestedLoads = 16;

// "Scenes/Empty.json" names the same file as "Scenes/Empty"; only one extension comes off.
std::string StorePath(const std::string& path) {
    const std::string ext = ".json";
    if (path.size() > ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0)
        return path.substr(0, path.size() - ext.size());
    return path;
}

// Marks `path` as being loaded for its lifetime, or refuses it (ok() false, the reason in
// `error`) when it is already under way or the chain is too long.
class LoadGuard {
public:
    LoadGuard(const std::string& path, std::string& error) {
        std::vector<std::string>& loading = S().loading;
        bool again = std::find(loading.begin(), loading.end(), path) != loading.end();
        if (!again && loading.size() < kMaxNestedLoads) {
            loading.push_back(path);
            _entered = true;
            return;
        }
        std::string chain;
        for (const std::string& p : loading)
            chain += p + " → ";
        chain += path;
        error = again ? Str("'", path, "' refers back to itself: ", chain)
                      : Str("'", path, "' is nested more than ", kMaxNestedLoads, " files deep: ", chain);
    }
    ~LoadGuard() {
        if (_entered)
            S().loading.pop_back();
    }
    LoadGuard(const LoadGuard&) = delete;
    LoadGuard& operator=(const LoadGuard&) = delete;
    bool ok() const { return _entered; }

private:
    bool _entered = false;
};

bool HasDotDot(const std::string& path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find_first_of("/\\", start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..")
            return true;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return false;
}

}  // namespace

void Resources::SetRoot(const std::string& directory) {
    UnloadAll();
    S().root = directory;
}

const std::string& Resources::root() {
    return S().root;
}

namespace {

// The confinement check without logging: the reason goes to `error`.
std::optional<std::string> ResolveQuietly(const std::string& path, const std::string& extension,
                                          std::string& error) {
    auto refuse = [&](const char* why) -> std::optional<std::string> {
        error = Str("refused path '", path, "': ", why);
        return std::nullopt;
    };
    if (path.empty())
        return refuse("empty path");
    if (path.find('\0') != std::string::npos)
        return refuse("contains a NUL character");
    if (path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':'))
        return refuse("absolute paths are not allowed");
    if (HasDotDot(path))
        return refuse("'..' segments are not allowed");
    std::error_code ec;
    fs::path base = fs::weakly_canonical(fs::path(S().root), ec);
    if (ec)
        return refuse("the resource folder cannot be resolved");
    fs::path full = fs::weakly_canonical(base / (path + extension), ec);
    if (ec)
        return refuse("the path cannot be resolved");
    std::string b = base.string(), f = full.string();
    if (f.size() <= b.size() || f.compare(0, b.size(), b) != 0 || (f[b.size()] != '/' && b.back() != '/'))
        return refuse("it resolves outside the resource folder");
    return f;
}

// Confines, reads and parses `path`.json; `what` names the kind of file for messages.
bool ReadDocument(const std::string& path, const char* what, std::string& file, Json& doc,
                  std::string& error) {
    std::optional<std::string> resolved = ResolveQuietly(path, ".json", error);
    if (!resolved)
        return false;
    file = *resolved;
    std::string text, why;
    if (!ReadFile(file, text, why)) {
        error = Str(what, " '", path, "' ", why, " (", file, ")");
        return false;
    }
    if (!ObjectFileReader::Parse(text, file, doc, error)) {
        error = Str(what, " '", path, "' refused: ", error);
        return false;
    }
    return true;
}

Object* Keep(const std::string& path, std::unique_ptr<Object> made) {
    if (made->name().empty())
        made->name(fs::path(path).filename().string());
    Object* raw = made.get();
    Resources::AddAsset(path, std::move(made));
    return raw;
}

}  // namespace

std::optional<std::string> Resources::Resolve(const std::string& path, const std::string& extension) {
    std::string error;
    std::optional<std::string> file = ResolveQuietly(path, extension, error);
    if (!file)
        Log::Error("[Resources] " + error);
    return file;
}

bool Resources::Exists(const std::string& path, const std::string& extension) {
    if (path.empty() || path[0] == '/' || HasDotDot(path))
        return false;
    std::error_code ec;
    return fs::is_regular_file(fs::path(S().root) / (path + extension), ec);
}

Ref<SceneObject> Resources::LoadTemplate(const std::string& path) {
    std::string error;
    Ref<SceneObject> root = LoadTemplate(path, error);
    if (!root)
        Log::Error("[Resources] " + error);
    return root;
}

Ref<SceneObject> Resources::LoadTemplate(const std::string& requested, std::string& error) {
    StoreState& s = S();
    const std::string path = StorePath(requested);
    if (auto it = s.templateCache.find(path); it != s.templateCache.end())
        return Ref<SceneObject>(it->second);
    LoadGuard guard(path, error);
    if (!guard.ok())
        return {};
    std::string file;
    Json doc;
    if (!ReadDocument(path, "template", file, doc, error))
        return {};
    std::vector<SceneObject*> created;
    if (!ObjectFileReader::Build(doc, file, TemplateScene(), true, created, error)) {
        error = Str("template '", path, "' refused: ", error);
        return {};
    }
    SceneObject* root = created.front();
    s.templateCache[path] = root;
    s.paths[root] = path;
    return Ref<SceneObject>(root);
}

void Resources::RegisterLoader(std::type_index type, const std::string& extension, LoaderFn loader) {
    for (auto& l : S().loaders)
        if (l.type == type && l.extension == extension) {
            l.fn = std::move(loader);
            return;
        }
    S().loaders.push_back({type, extension, std::move(loader)});
}

void Resources::AddAsset(const std::string& path, std::unique_ptr<Object> asset) {
    StoreState& s = S();
    if (!asset)
        return;
    s.paths[asset.get()] = path;
    s.assets[path] = std::move(asset);
}

Ref<Object> Resources::LoadAsset(const std::string& path, std::type_index type) {
    std::string error;
    Ref<Object> asset = LoadAsset(path, type, error);
    if (!asset)
        Log::Error("[Resources] " + error);
    return asset;
}

Ref<Object> Resources::LoadAsset(const std::string& requested, std::type_index type, std::string& error) {
    StoreState& s = S();
    const std::string path = StorePath(requested);
    if (auto it = s.assets.find(path); it != s.assets.end())
        return Ref<Object>(it->second.get());
    if (!ResolveQuietly(path, "", error))
        return {};
    LoadGuard guard(path, error);
    if (!guard.ok())
        return {};
    // Loaders made for the requested type come first, then the others, then data assets.
    std::vector<const Loader*> order;
    for (auto& l : s.loaders)
        if (l.type == type)
            order.push_back(&l);
    for (auto& l : s.loaders)
        if (l.type != type)
            order.push_back(&l);
    for (const Loader* l : order) {
        if (!Exists(path, l->extension))
            continue;
        std::optional<std::string> file = ResolveQuietly(path, l->extension, error);
        if (!file)
            return {};
        std::unique_ptr<Object> made;
        try {
            made = l->fn(*file, path, error);
        } catch (const std::exception& e) {  // a loader's library must not take the process down
            error = Str(*file, ": ", e.what());
        }
        if (made)
            return Ref<Object>(Keep(path, std::move(made)));
        if (!error.empty()) {  // an empty error: not this loader's kind of file
            error = Str("asset '", path, "' refused: ", error);
            return {};
        }
    }
    std::error_code ec;
    if (!fs::exists(fs::path(S().root) / (path + ".json"), ec)) {
        error = Str("asset '", path, "' not found under ", S().root);
        return {};
    }
    std::string file;
    Json doc;
    if (!ReadDocument(path, "asset", file, doc, error))
        return {};
    if (doc.is_object() && doc.contains("objects")) {
        error = Str("'", path, "' is an object template, not an asset");
        return {};
    }
    std::unique_ptr<Object> made = ObjectFileReader::BuildAsset(doc, file, error);
    if (!made) {
        error = Str("asset '", path, "' refused: ", error);
        return {};
    }
    made->name(fs::path(path).filename().string());
    return Ref<Object>(Keep(path, std::move(made)));
}

void Resources::UnloadAll() {
    StoreState& s = S();
    s.templateCache.clear();
    s.templates.reset();
    s.paths.clear();
    s.assets.clear();
}

std::string Resources::PathOf(const Object& object) {
    auto it = S().paths.find(&object);
    return it == S().paths.end() ? std::string() : it->second;
}

bool LoadScene(const std::string& requested, Scene& scene) {
    const std::string path = StorePath(requested);
    std::string file, error;
    Json doc;
    std::vector<SceneObject*> created;
    LoadGuard guard(path, error);
    bool ok = guard.ok() && ReadDocument(path, "scene", file, doc, error);
    if (ok && !ObjectFileReader::Build(doc, file, scene, false, created, error)) {
        error = Str("scene '", path, "' refused: ", error);
        ok = false;
    }
    if (!ok) {
        Log::Error("[Resources] " + error);
        return false;
    }
    Lifecycle::Commit(created);
    return true;
}

}  // namespace platform
