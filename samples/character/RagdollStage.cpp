/*
 * Takes a character from animation to physics in one step. Start makes it and starts its state
 * from the beginning; Update waits for the set time and calls Fall once. Fall hands control of the
 * limbs from the Animator to the Ragdoll, then pushes the main body.
 */
#include "samples/character/RagdollStage.h"

#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

void RagdollStage::RegisterFields(TypeBuilder<RagdollStage>& t) {
    t.Field("_character", &RagdollStage::_character)
        .Field("_state", &RagdollStage::_state)
        .Field("_fallAtSeconds", &RagdollStage::_fallAtSeconds)
        .Field("_push", &RagdollStage::_push);
}

void RagdollStage::Start() {
    if (!_character) {
        Log::Error("[RagdollStage] start failed: no character template");
        return;
    }
    _player = Instantiate(*_character, Vector3(0, 0, 0), Quaternion::identity(), &transform());
    // Both components are checked here, which is why Fall can use them without testing again. On
    // failure the reference is emptied, and Update then never reaches Fall.
    if (!_player || !_player->GetComponent<Animator>() || !_player->GetComponent<Ragdoll>()) {
        Log::Error("[RagdollStage] start failed: the character template needs an Animator and a Ragdoll");
        _player = {};
        return;
    }
    _player->GetComponent<Animator>()->Play(_state, 0, 0);
}

void RagdollStage::Update() {
    if (_player && !_fallen && Time::time() >= _fallAtSeconds)
        Fall();
}

// The order matters: animator off, ragdoll on, then the push, so that the push meets a body
// already under physics. VelocityChange adds the vector to the velocity regardless of mass.
void RagdollStage::Fall() {
    _fallen = true;
    // The animator would pose the limbs again every frame; the bodies take over from here.
    _player->GetComponent<Animator>()->enabled(false);
    Ref<Ragdoll> ragdoll = _player->GetComponent<Ragdoll>();
    ragdoll->SetRagdoll(true);
    if (Ref<Rigidbody> pelvis = ragdoll->mainBody())
        pelvis->AddForce(_push, ForceMode::VelocityChange);
}
