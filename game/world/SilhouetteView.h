#pragma once
// The silhouette board of a level: shows the live shadow texture through its shared
// "App/Silhouette" material.

#include "platform/core/Behaviour.h"
#include "platform/core/Guid.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class SilhouetteView final : public platform::Behaviour {
public:
    static const int ShadowTex;

    // Takes a fresh identity and puts `playerShadowTexture` on the board's shared material. A board
    // without an "App/Silhouette" renderer keeps no material.
    void Initialize(platform::Ref<platform::RenderTexture> playerShadowTexture);

    platform::Guid guid() const { return _guid; }

    static void RegisterFields(platform::TypeBuilder<SilhouetteView>& t);

private:
    void guid(platform::Guid value) { _guid = value; }

    platform::Guid _guid;
    platform::Ref<platform::Material> _sharedWallMaterial;
};
