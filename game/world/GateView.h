#pragma once
// One wall of a level: its identity, its own copy of the "App/GateWall" material, the wall's
// physics material on its colliders, and the frozen shadow imprint once the player touched it.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Guid.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class GateView final : public platform::Behaviour {
public:
    static const int ShadowTex;

    // Takes a fresh identity, copies the wall's surface material and gives every collider on
    // this object the wall's physics material.
    void Initialize();
    // Shows `texture` (the hit imprint) on this wall's surface. Walls touched together share it.
    void SetHitSilhouetteTexture(platform::Ref<platform::Texture2D> texture);
    // Destroys the material copy and the imprint if they still exist.
    void Dispose();

    platform::Guid guid() const { return _guid; }
    // The wall's own surface material; empty before Initialize or without a GateWall renderer.
    platform::Ref<platform::Material> wallMaterial() const { return _wallMaterial; }

    void OnDestroy() override { Dispose(); }

    static void RegisterFields(platform::TypeBuilder<GateView>& t);

private:
    void guid(platform::Guid value) { _guid = value; }

    platform::Ref<platform::PhysicMaterial> _wallPhysicMaterial;
    platform::Guid _guid;
    platform::Ref<platform::Material> _wallMaterial;
    std::vector<platform::Ref<platform::Collider>> _colliders;
    platform::Ref<platform::Texture2D> _hitSilhouetteTexture;
};
