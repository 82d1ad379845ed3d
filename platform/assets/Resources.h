#pragma once
// The resource store: templates, scenes and assets by path under one root folder.
// "LevelViews/Level01" names <root>/LevelViews/Level01.json. Absolute paths, ".." segments and
// anything that resolves outside the root are refused with a logged error.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {

class Transform;
class Scene;

class Resources {
public:
    static void SetRoot(const std::string& directory);
    static const std::string& root();

    // A template's root component of type T (T = SceneObject gives the root object), or an
    // asset of type T. Empty, with the error logged, when missing or malformed. Cached: a
    // second load of the same path returns the same object. Templates are never part of a scene.
    template <class T>
    static Ref<T> Load(const std::string& path) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return LoadTemplate(path);
        } else if constexpr (std::is_base_of_v<Component, T>) {
            Ref<SceneObject> root = LoadTemplate(path);
            return root ? root->GetComponent<T>() : Ref<T>();
        } else {
            return LoadAsset(path, typeid(T)).template As<T>();
        }
    }
    static Ref<SceneObject> LoadTemplate(const std::string& path);
    static Ref<Object> LoadAsset(const std::string& path, std::type_index type);
    // The same without logging: on failure the reason is left in `error` (for callers that
    // report it inside an error of their own).
    static Ref<SceneObject> LoadTemplate(const std::string& path, std::string& error);
    static Ref<Object> LoadAsset(const std::string& path, std::type_index type, std::string& error);

    // A loader for files with `extension` (".png", ".json"...) that produce `type`.
    // `filePath` is the resolved, confined file; `assetPath` the store path asked for.
    using LoaderFn = std::function<std::unique_ptr<Object>(const std::string& filePath,
                                                           const std::string& assetPath, std::string& error)>;
    static void RegisterLoader(std::type_index type, const std::string& extension, LoaderFn loader);
    // Adds an asset made by code under a path (built-in meshes, generated textures).
    static void AddAsset(const std::string& path, std::unique_ptr<Object> asset);

    // Confines `path` + `extension` to the root; logs and returns nullopt when refused.
    static std::optional<std::string> Resolve(const std::string& path, const std::string& extension);
    static bool Exists(const std::string& path, const std::string& extension);
    static void UnloadAll();
    // Path of a cached template or asset; empty for anything else.
    static std::string PathOf(const Object& object);
};

Component* FindCloneOf(const SceneObject& originalRoot, SceneObject& cloneRoot, const Component& original);

// Clones a template or scene subtree into the running scene under `parent` (a root when null),
// remapping references inside the clone and keeping references to assets and outside objects.
// The clone's components get Awake / OnEnable before this returns.
Ref<SceneObject> Instantiate(const SceneObject& original, Transform* parent = nullptr);
Ref<SceneObject> Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                             Transform* parent = nullptr);
template <class T>
Ref<T> Instantiate(const T& original, Transform* parent = nullptr) {
    static_assert(std::is_base_of_v<Component, T>);
    Ref<SceneObject> clone = Instantiate(original.sceneObject(), parent);
    if (!clone)
        return {};
    return Ref<T>(dynamic_cast<T*>(FindCloneOf(original.sceneObject(), *clone, original)));
}

// Loads a scene file into `scene` (its roots are added). On any error nothing of the file is
// left in the scene and false is returned, the error logged once.
bool LoadScene(const std::string& path, Scene& scene);

}  // namespace platform
