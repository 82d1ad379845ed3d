/*
 * Makes the character, passes its Animator to the MotionChecker and later asks the checker for a
 * single run. Start has to succeed first: Update acts only while a player is held, and Start
 * leaves none behind when something it needs is absent.
 */
#include "samples/character/MotionCheckStage.h"

#include "debug/MotionChecker.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace platform;

void MotionCheckStage::RegisterFields(TypeBuilder<MotionCheckStage>& t) {
    t.Field("_character", &MotionCheckStage::_character)
        .Field("_checker", &MotionCheckStage::_checker)
        .Field("_executeAtSeconds", &MotionCheckStage::_executeAtSeconds);
}

void MotionCheckStage::Start() {
    if (!_character || !_checker) {
        Log::Error("[MotionCheckStage] start failed: needs a character template and a MotionChecker");
        return;
    }
    _player = Instantiate(*_character, Vector3(0, 0, 0), Quaternion::identity(), &transform());
    Ref<Animator> animator = _player ? _player->GetComponent<Animator>() : Ref<Animator>();
    if (!animator) {
        Log::Error("[MotionCheckStage] start failed: the character template has no Animator");
        // Dropping the reference is what keeps Update from running a checker that was given no
        // animator.
        _player = {};
        return;
    }
    _checker->animator(animator);
}

void MotionCheckStage::Update() {
    // The flag is set before the call and is not reset here, so Execute is requested at most once,
    // on the first frame at or after the set time.
    if (_player && _checker && !_requested && Time::time() >= _executeAtSeconds) {
        _requested = true;
        _checker->Execute();
    }
}
