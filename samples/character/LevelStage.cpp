/*
 * Sets up a still view of one wall of a level. Start makes the level, hides what would block the
 * view, slides the wall's parent so that the wall lands at the chosen depth, and reads from the
 * wall's mask the motion time to show. Only then is the character made, and Update plays the jump
 * at that same time in each frame, which holds the pose.
 */
#include "samples/character/LevelStage.h"

#include <algorithm>

#include "game/world/GateHoleMask.h"
#include "game/world/GateView.h"
#include "game/world/LevelView.h"
#include "platform/assets/Resources.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

using namespace platform;

// The animator and the motion time are left out, as Start derives both.
void LevelStage::RegisterFields(TypeBuilder<LevelStage>& t) {
    t.Field("_character", &LevelStage::_character)
        .Field("_level", &LevelStage::_level)
        .Field("_wallIndex", &LevelStage::_wallIndex)
        .Field("_wallZ", &LevelStage::_wallZ)
        .Field("_timeOffset", &LevelStage::_timeOffset);
}

void LevelStage::Start() {
    if (!_character || !_level) {
        Log::Error("[LevelStage] start failed: the character or the level template is not set");
        return;
    }
    Ref<SceneObject> level = Instantiate(*_level, Vector3(0, 0, 0), Quaternion::identity(), &transform());
    std::vector<Ref<GateView>> walls =
        level ? level->GetComponentsInChildren<GateView>() : std::vector<Ref<GateView>>();
    // A level that could not be made leaves the list empty, so this check also catches that case
    // and the code below can use the level freely.
    if (_wallIndex < 0 || _wallIndex >= static_cast<int>(walls.size())) {
        Log::Error(
            Str("[LevelStage] start failed: the level has ", walls.size(), " walls, no wall ", _wallIndex));
        return;
    }
    // The board would stand in front of the first wall, hiding the others; it is not needed here.
    for (const Ref<SilhouetteView>& board : level->GetComponentsInChildren<SilhouetteView>())
        board->sceneObject().SetActive(false);
    // Walls before the chosen one would stand between the camera and the character.
    for (int i = 0; i < _wallIndex; ++i)
        walls[static_cast<std::size_t>(i)]->sceneObject().SetActive(false);
    SceneObject& wall = walls[static_cast<std::size_t>(_wallIndex)]->sceneObject();
    Transform& gateRoot = *wall.transform().parent();
    Vector3 at = gateRoot.position();
    // The parent moves by the wall's distance from the wanted depth, which keeps the wall's offset
    // within it. With the parent at z 10, the wall at 12 and a wanted depth of 1, the shift is 11:
    // the parent goes to -1 and the wall to 1.
    at.z -= wall.transform().position().z - _wallZ;
    gateRoot.position(at);
    Ref<GateHoleMask> mask = wall.GetComponent<GateHoleMask>();
    // A wall without a mask counts as time 0. The clamp keeps the offset within the motion: 0.4
    // with an offset of 0.7 gives 1, not 1.1.
    _motionTime = std::clamp((mask ? mask->motionTime() : 0.0f) + _timeOffset, 0.0f, 1.0f);
    Ref<SceneObject> player =
        Instantiate(*_character, Vector3(0, 0, 0), Quaternion::identity(), &transform());
    _player = player ? player->GetComponent<Animator>() : Ref<Animator>();
    if (!_player)
        Log::Error("[LevelStage] start failed: the character template has no Animator");
}

void LevelStage::Update() {
    if (_player)
        _player->Play("Sample_Jump", 0, _motionTime);
}
