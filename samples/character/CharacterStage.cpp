/*
 * Builds a small show from one character template: Start makes the player and a copy for each
 * configured dancer, all under the stage's own transform. The dancers are told once to play their
 * state and then run by themselves. The player is posed anew in each Update, at a motion time that
 * MotionTimeAt works out from the clock alone, so no playback position is stored between frames.
 */
#include "samples/character/CharacterStage.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Resources.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

void StageDancer::RegisterFields(TypeBuilder<StageDancer>& t) {
    t.Field("position", &StageDancer::position)
        .Field("yawDegrees", &StageDancer::yawDegrees)
        .Field("state", &StageDancer::state)
        .Field("suit", &StageDancer::suit);
}

// The player's animator is left out because Start finds it at run time.
void CharacterStage::RegisterFields(TypeBuilder<CharacterStage>& t) {
    t.Field("_character", &CharacterStage::_character)
        .Field("_state", &CharacterStage::_state)
        .Field("_periodSeconds", &CharacterStage::_periodSeconds)
        .Field("_holdSeconds", &CharacterStage::_holdSeconds)
        .Field("_playerYawDegrees", &CharacterStage::_playerYawDegrees)
        .Field("_suit", &CharacterStage::_suit)
        .Field("_dancers", &CharacterStage::_dancers);
}

void CharacterStage::Start() {
    if (!_character) {
        Log::Error("[CharacterStage] start failed: no character template");
        return;
    }
    Ref<SceneObject> player =
        Instantiate(*_character, Vector3(0, 0, 0), Quaternion::Euler(0, _playerYawDegrees, 0), &transform());
    _player = player ? player->GetComponent<Animator>() : Ref<Animator>();
    // A missing Animator stops only the scrubbing: Update then does nothing, but the dancers below
    // are still placed.
    if (!_player)
        Log::Error("[CharacterStage] start failed: the character template has no Animator");
    for (const StageDancer& spot : _dancers) {
        Ref<SceneObject> dancer =
            Instantiate(*_character, spot.position, Quaternion::Euler(0, spot.yawDegrees, 0), &transform());
        if (!dancer)
            continue;
        // Only renderers that carry the template's suit material are changed, so the other
        // materials of the body stay as they are. A dancer without a suit keeps the template's
        // look.
        if (spot.suit)
            for (const Ref<MeshRenderer>& r : dancer->GetComponentsInChildren<MeshRenderer>(true))
                if (r->sharedMaterial() == _suit)
                    r->sharedMaterial(spot.suit);
        if (Ref<Animator> animator = dancer->GetComponent<Animator>())
            animator->Play(spot.state);
    }
}

float CharacterStage::MotionTimeAt(float seconds) const {
    // The lower bound keeps the divisions below and the fmod away from zero when the period is set
    // to zero or less.
    float period = std::max(_periodSeconds, 0.01f);
    float hold = std::max(_holdSeconds, 0.0f);
    float cycle = 2 * (period + hold);
    float phase = std::fmod(std::max(seconds, 0.0f), cycle);
    if (phase < period)
        return phase / period;
    if (phase < period + hold)
        return 1;
    phase -= period + hold;
    if (phase < period)
        return 1 - phase / period;
    return 0;
}

void CharacterStage::Update() {
    if (_player)
        _player->Play(_state, 0, MotionTimeAt(Time::time()));
}
