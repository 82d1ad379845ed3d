#pragma once
// Lets the walls that have got behind the player sink into the ground. The camera looks down the
// lane from behind the player, so a passed wall would otherwise stand between the two until it
// reached the camera. Only the walls' height changes: arrival is decided along z alone, and a
// wall still in front of the player (a hit one, with its imprint) stays where it is.

#include <vector>

#include "game/world/GateView.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class GateSinker final : public platform::Behaviour {
public:
    void LateUpdate() override;

    static void RegisterFields(platform::TypeBuilder<GateSinker>& t);

private:
    void Collect();

    // World z behind which a wall starts to sink (past the reach of the limbs, so a sinking wall
    // never sweeps through the body), its speed and how deep it goes.
    float _behindZ = -1.5f;
    float _speed = 9.0f;
    float _depth = 5.0f;
    // Held by reference so that a new level built where a destroyed one was is still noticed.
    platform::Ref<platform::SceneObject> _level;
    std::vector<platform::Ref<GateView>> _gates;
};
