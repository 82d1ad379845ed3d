#pragma once
// The root of a level: moves the row of walls towards the player, notes which walls have got
// behind the origin (once each, in wall order) and keeps the silhouette board before the nearest
// wall still to come. Driven by the presenter's physics-step update; it never updates itself.

#include <unordered_map>
#include <vector>

#include "game/world/GateView.h"
#include "game/world/SilhouetteView.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Guid.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderTexture.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class LevelView final : public platform::Behaviour {
public:
    // Once, right after the template is instantiated: collects and initialises the walls, gives
    // the board the live shadow and places it. Does not start the walls.
    void Initialize(platform::Vector3 speed, platform::Ref<platform::RenderTexture> playerShadowTexture);
    // One physics step of `deltaTime` seconds: moves the walls while playing, then records the
    // walls that crossed the origin (also while stopped).
    void ManualUpdate(float deltaTime);
    // End of the physics step: forgets this step's arrivals.
    void ManualLateUpdate();
    // Starts or stops the walls and shows or hides the board.
    void SetActivePlaying(bool active);

    const std::vector<platform::Ref<GateView>>& arrivedGatesOnFrame() const { return _arrivedGatesOnFrame; }
    bool allArrivedGates() const { return _allArrivedGates; }
    bool playing() const { return _playing; }
    const std::vector<platform::Ref<GateView>>& gateViews() const { return _gateViews; }
    platform::Ref<SilhouetteView> silhouette() const { return _silhouette; }

    static void RegisterFields(platform::TypeBuilder<LevelView>& t);

private:
    void allArrivedGates(bool value) { _allArrivedGates = value; }
    void SetSilhouettePosition();

    platform::Ref<platform::Transform> _gateRoot;
    platform::Ref<SilhouetteView> _silhouette;
    std::vector<platform::Ref<GateView>> _arrivedGatesOnFrame;
    bool _allArrivedGates = false;
    bool _playing = false;
    std::vector<platform::Ref<GateView>> _gateViews;
    std::unordered_map<platform::Guid, bool> _arrivedGates;
    platform::Vector3 _goalPosition;
    platform::Vector3 _speed;
};
