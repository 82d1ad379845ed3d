/*
 * Moves all walls at once by shifting their common root, then compares each wall's world z with
 * the goal to find arrivals. Initialize has to come first, as it gives the walls the identities
 * that key the arrival map. In each step ManualUpdate fills the arrival list, the caller reads it,
 * and ManualLateUpdate empties it; without that last call, old arrivals would be seen again.
 */
#include "game/world/LevelView.h"

// Arrivals are kept per wall identity rather than by index, so the bookkeeping stays right if a
// wall is destroyed mid-level; a wall whose view is gone is skipped, not counted.

#include <limits>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

using namespace platform;

void LevelView::RegisterFields(TypeBuilder<LevelView>& t) {
    t.Field("_gateRoot", &LevelView::_gateRoot).Field("_silhouette", &LevelView::_silhouette);
}

void LevelView::Initialize(Vector3 speed, Ref<RenderTexture> playerShadowTexture) {
    allArrivedGates(false);
    _speed = speed;
    // Scaled by zero, this is the origin, so a wall arrives once its z is below 0; at exactly 0 it
    // has not yet arrived.
    _goalPosition = Vector3::back() * 0.0f;
    _gateViews.clear();
    if (_gateRoot) {
        _gateViews = _gateRoot->GetComponentsInChildren<GateView>();
    } else {
        Log::Error("[LevelView] Initialize: _gateRoot is not set; the level has no walls");
    }
    _arrivedGates.clear();
    // Every wall may arrive in the same step; the list is cleared, not freed, after each step.
    _arrivedGatesOnFrame.clear();
    _arrivedGatesOnFrame.reserve(_gateViews.size());
    for (const Ref<GateView>& gate : _gateViews) {
        // Must precede the map entry, because it replaces the wall's guid; a key taken earlier
        // would no longer match.
        gate->Initialize();
        _arrivedGates[gate->guid()] = false;
    }
    if (_silhouette) {
        _silhouette->Initialize(playerShadowTexture);
    } else {
        Log::Error("[LevelView] Initialize: _silhouette is not set; no shadow board is shown");
    }
    SetSilhouettePosition();
}

void LevelView::ManualUpdate(float deltaTime) {
    if (_playing && _gateRoot)
        _gateRoot->position(_gateRoot->position() + _speed * deltaTime);
    for (const Ref<GateView>& gate : _gateViews) {
        if (!gate)
            continue;
        bool& arrived = _arrivedGates[gate->guid()];
        if (arrived || !(gate->transform().position().z < _goalPosition.z))
            continue;
        // Set before the board is placed again, so that the search below passes over this wall and
        // picks the next one.
        arrived = true;
        _arrivedGatesOnFrame.push_back(gate);
        // The whole map is scanned, but only on an arrival: with three walls the second arrival
        // still gives false and the third gives true. In a level without walls the flag stays
        // false.
        bool all = true;
        for (const auto& entry : _arrivedGates)
            all = all && entry.second;
        allArrivedGates(all);
        SetSilhouettePosition();
    }
}

void LevelView::ManualLateUpdate() {
    _arrivedGatesOnFrame.clear();
}

void LevelView::SetActivePlaying(bool active) {
    _playing = active;
    if (_silhouette)
        _silhouette->sceneObject().SetActive(active);
}

void LevelView::SetSilhouettePosition() {
    if (!_silhouette)
        return;
    // Starting at infinity lets the first remaining wall win; the strict comparison then keeps the
    // earlier wall on a tie.
    float nearest = std::numeric_limits<float>::infinity();
    Ref<GateView> target;
    for (const Ref<GateView>& gate : _gateViews) {
        if (!gate || _arrivedGates[gate->guid()])
            continue;
        float distance = Vector3::Distance(_goalPosition, gate->transform().position());
        if (distance < nearest) {
            nearest = distance;
            target = gate;
        }
    }
    // Once no wall is left to come, the board stays where it was last put.
    if (!target)
        return;
    Transform& board = _silhouette->transform();
    Vector3 at = board.position();
    // Only z follows the wall, 0.1 nearer the goal so the two surfaces do not coincide: a wall at
    // z 12 puts the board at 11.9.
    board.position(Vector3(at.x, at.y, target->transform().position().z - 0.1f));
}
