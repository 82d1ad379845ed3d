/*
 * Finds the first "App/Silhouette" material among a board's renderers and puts the player's shadow
 * texture on it, so the board shows that texture.
 */
#include "game/world/SilhouetteView.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/render/Renderer.h"

using namespace platform;

const int SilhouetteView::ShadowTex = Shader::PropertyToID("_ShadowTex");

void SilhouetteView::RegisterFields(TypeBuilder<SilhouetteView>& t) {
    (void)t;
}

void SilhouetteView::Initialize(Ref<RenderTexture> playerShadowTexture) {
    guid(Guid::NewGuid());
    Ref<Shader> silhouette = Shader::Find("App/Silhouette");
    for (const Ref<Renderer>& r : GetComponentsInChildren<Renderer>()) {
        Ref<Material> shared = r->sharedMaterial();
        // Without the test of silhouette, a failed Find would match a material whose own shader is
        // null.
        if (shared && silhouette && shared->shader() == silhouette) {
            _sharedWallMaterial = shared;
            break;
        }
    }
    if (_sharedWallMaterial)
        _sharedWallMaterial->SetTexture(ShadowTex, playerShadowTexture);
}
