/*
 * Swaps one shared material for another on a character's mesh renderers, once, as the object
 * wakes.
 */
#include "game/effects/DancerSuit.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

void DancerSuit::RegisterFields(TypeBuilder<DancerSuit>& t) {
    t.Field("_from", &DancerSuit::_from).Field("_to", &DancerSuit::_to);
}

void DancerSuit::Awake() {
    // Checked before the loop, as a null _to would otherwise be assigned to every match.
    if (!_from || !_to) {
        Log::Error("[DancerSuit] '" + sceneObject().name() + "': _from and _to must both be set");
        return;
    }
    for (const Ref<MeshRenderer>& r : sceneObject().GetComponentsInChildren<MeshRenderer>(true))
        if (r->sharedMaterial() == _from)
            r->sharedMaterial(_to);
}
