#pragma once
// Owner of loose engine objects made at run time (textures, materials, meshes...): they live
// until Destroy / DestroyImmediate, or until the engine shuts down.

#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/core/Ref.h"

namespace platform {

class ObjectRegistry {
public:
    static void Adopt(std::unique_ptr<Object> object);
    // Frees the object if the registry owns it; returns whether it did.
    static bool Release(Object* object);
    static bool Owns(const Object* object);
    static void Clear();
    static std::size_t count();
};

template <class T, class... Args>
Ref<T> New(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    Ref<T> ref(owned.get());
    ObjectRegistry::Adopt(std::move(owned));
    return ref;
}

}  // namespace platform
