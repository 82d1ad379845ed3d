/*
 * Lowers each wall that is behind the _behindZ plane a little every frame until it is _depth below
 * its parent's origin. Collect runs first, so the loop works on the walls of the current level
 * instance.
 */
#include "game/world/GateSinker.h"

#include <algorithm>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace platform;

void GateSinker::RegisterFields(TypeBuilder<GateSinker>& t) {
    t.Field("_behindZ", &GateSinker::_behindZ)
        .Field("_speed", &GateSinker::_speed)
        .Field("_depth", &GateSinker::_depth);
}

// The walls of the level instance under this object; looked up again only when the instance
// changes (once a level), not every frame.
void GateSinker::Collect() {
    const auto& children = sceneObject().children();
    // The last child is taken as the level instance.
    SceneObject* level = children.empty() ? nullptr : children.back().get();
    // An empty handle never counts as unchanged, so the list is also cleared once the level is
    // gone.
    if (_level && _level.get() == level)
        return;
    _level = Ref<SceneObject>(level);
    _gates.clear();
    if (level)
        for (const Ref<GateView>& gate : level->GetComponentsInChildren<GateView>(true))
            _gates.push_back(gate);
}

void GateSinker::LateUpdate() {
    Collect();
    const float step = _speed * Time::deltaTime();
    for (const Ref<GateView>& gate : _gates) {
        if (!gate)
            continue;
        Transform& t = gate->transform();
        if (!(t.position().z < _behindZ))
            continue;
        Vector3 local = t.localPosition();
        if (local.y <= -_depth)
            continue;
        // The clamp stops the last step from overshooting: at speed 9 and a 0.02 s frame the step
        // is 0.18, so -4.9 becomes -5, not -5.08.
        local.y = std::max(-_depth, local.y - step);
        t.localPosition(local);
    }
}
