/*
 * Assembles ready-to-draw scene objects from the built-in meshes and one shared material.
 * CreatePrimitive checks the type, creates the object, adds the filter and the renderer, and
 * finally calls the collider factory if one is set. The factory is a process-wide hook, so it
 * affects only objects created after it was installed.
 */
#include "platform/render/Primitives.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace platform {
namespace {
// Created on first use and never destroyed, so it can be called during static initialisation or
// shutdown, whatever the order.
std::function<void(SceneObject&, PrimitiveType)>& ColliderFactory() {
    static auto* f = new std::function<void(SceneObject&, PrimitiveType)>();
    return *f;
}
}  // namespace

const char* Primitives::Name(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
    }
    return "Primitive";
}

Ref<Material> Primitives::DefaultMaterial() {
    static Ref<Material> material;
    // Made on the first call, and again should the reference ever test empty. Callers get the same
    // material, so a change to it shows on each object that still uses it.
    if (!material) {
        material = New<Material>(Shader::Find("Engine/Lit"));
        material->name("Default-Material");
    }
    return material;
}

void Primitives::SetColliderFactory(std::function<void(SceneObject&, PrimitiveType)> factory) {
    ColliderFactory() = std::move(factory);
}

Ref<SceneObject> Primitives::CreatePrimitive(PrimitiveType type) {
    // Refused before anything is made: the collider factory maps the type to a shape too.
    if (!IsBuiltinPrimitive(type)) {
        Log::Error(Str("[Render] CreatePrimitive: primitive type ", static_cast<int>(type),
                       " is not a built-in shape; nothing created"));
        return {};
    }
    Ref<SceneObject> object = SceneObject::Create(Name(type));
    if (!object)
        return {};
    object->AddComponent<MeshFilter>().sharedMesh(Mesh::Builtin(type));
    object->AddComponent<MeshRenderer>().sharedMaterial(DefaultMaterial());
    // Runs last, so the factory receives an object that already has its mesh and renderer.
    if (ColliderFactory())
        ColliderFactory()(*object, type);
    return object;
}

}  // namespace platform
