/*
 * Instantiates a character template, checks that its root Animator has the wanted state, and poses
 * it at a given motion time; Load comes first, then Pose as often as needed.
 */
#include "tools/character/PosableCharacter.h"

#include "platform/assets/Resources.h"

using namespace platform;

bool PosableCharacter::Load(const std::string& characterPath, const std::string& state, std::string& error) {
    Ref<SceneObject> original = Resources::LoadTemplate(characterPath, error);
    if (!original)
        return false;
    _character = Instantiate(*original);
    if (!_character) {
        error = "template '" + characterPath + "' could not be instantiated";
        return false;
    }
    _animator = _character->GetComponent<Animator>();
    if (!_animator) {
        error = "template '" + characterPath + "' has no Animator on its root";
        return false;
    }
    // Checked on layer 0 because Pose plays the state on that layer.
    if (!_animator->HasState(0, Animator::StringToHash(state))) {
        error = "the controller of '" + characterPath + "' has no state '" + state + "' on layer 0";
        return false;
    }
    _state = state;
    return true;
}

void PosableCharacter::Pose(float normalizedTime) {
    if (!_animator)
        return;
    _animator->Play(_state, 0, normalizedTime);
    // The zero step applies the requested time without adding to it.
    _animator->Update(0);
}
