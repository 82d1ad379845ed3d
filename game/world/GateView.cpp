#include "game/world/GateView.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Renderer.h"

using namespace platform;

const int GateView::ShadowTex = Shader::PropertyToID("_ShadowTex");

void GateView::RegisterFields(TypeBuilder<GateView>& t) {
    t.Field("_wallPhysicMaterial", &GateView::_wallPhysicMaterial);
}

void GateView::Initialize() {
    guid(Guid::NewGuid());
    Ref<Shader> gateWall = Shader::Find("App/GateWall");
    for (const Ref<Renderer>& r : GetComponentsInChildren<Renderer>()) {
        Ref<Material> shared = r->sharedMaterial();
        if (shared && gateWall && shared->shader() == gateWall) {
            // The renderer's own copy, so an imprint marks this wall only.
            _wallMaterial = r->material();
            break;
        }
    }
    _colliders = sceneObject().GetComponents<Collider>();
    for (const Ref<Collider>& c : _colliders)
        c->sharedMaterial(_wallPhysicMaterial);
}

void GateView::SetHitSilhouetteTexture(Ref<Texture2D> texture) {
    _hitSilhouetteTexture = texture;
    if (_wallMaterial)
        _wallMaterial->SetTexture(ShadowTex, texture);
}

void GateView::Dispose() {
    // Walls touched together share one imprint: the first one released destroys it; destruction
    // is deferred to the end of the frame, so the others must also skip a pending one.
    if (_hitSilhouetteTexture && !_hitSilhouetteTexture->isDestroyRequested())
        Destroy(_hitSilhouetteTexture.get());
    _hitSilhouetteTexture.Reset();
    if (_wallMaterial && !_wallMaterial->isDestroyRequested())
        Destroy(_wallMaterial.get());
    _wallMaterial.Reset();
}
