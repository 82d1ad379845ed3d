/*
 * Keeps a renderer's material and its membership in the render module. Enabling adds it to the
 * module and disabling removes it, with `_registered` keeping the two calls paired; destruction
 * goes through the same removal. Drawing uses `_sharedMaterial`, which material() replaces with a
 * private copy.
 */
#include "platform/render/Renderer.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderModule.h"

namespace platform {

Renderer::~Renderer() {
    if (_instance)
        Destroy(_instance.get());
}

void Renderer::RegisterFields(TypeBuilder<Renderer>& t) {
    t.Field("_material", &Renderer::_sharedMaterial).Field("_sortingOrder", &Renderer::_sortingOrder);
}

Ref<Material> Renderer::material() {
    // The copy is reused only while it is still the material drawn with. Once another has been
    // assigned, the next call copies that one instead.
    if (_instance && _sharedMaterial == _instance)
        return _instance;
    if (!_sharedMaterial) {
        _instance = New<Material>(Shader::Find("Engine/Lit"));
        _instance->name(sceneObject().name() + " (Instance)");
    } else {
        _instance = New<Material>(*_sharedMaterial);
    }
    _sharedMaterial = _instance;
    return _instance;
}

bool Renderer::isVisible() const {
    return enabled() && sceneObject().activeInHierarchy() && static_cast<bool>(_sharedMaterial);
}

Bounds Renderer::bounds() const {
    return Bounds(transform().position(), Vector3());
}

void Renderer::OnEnable() {
    if (_registered)
        return;
    if (RenderModule* m = RenderModule::Of(*this)) {
        m->Add(*this);
        // Set only when a module was found, so a later OnEnable can try again.
        _registered = true;
    }
}

void Renderer::OnDisable() {
    if (!_registered)
        return;
    if (RenderModule* m = RenderModule::Of(*this))
        m->Remove(*this);
    _registered = false;
}

void Renderer::OnDestroy() {
    OnDisable();
}

}  // namespace platform
