#pragma once
// Scene objects of the built-in shapes: a mesh filter with the built-in mesh, a mesh renderer with
// the default lit material, and a matching collider when the physics module has installed a
// collider factory.

#include <functional>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/render/Mesh.h"

namespace platform {

class Material;

class Primitives {
public:
    // A new active object named after the shape ("Sphere", "Cube"...) at the scene's root; empty
    // (error logged) for a value outside the built-in set.
    static Ref<SceneObject> CreatePrimitive(PrimitiveType type);
    // The shared default material of new primitives ("Engine/Lit", white), one per engine.
    static Ref<Material> DefaultMaterial();
    // Adds a collider that fits `type` to the object; installed by the physics module.
    static void SetColliderFactory(std::function<void(SceneObject&, PrimitiveType)> factory);
    static const char* Name(PrimitiveType type);
};

}  // namespace platform
