/*
 * Runs one of three timed dances, each showing its own choice of dancers with two popper effects.
 * Initialize must come first: it fills the dancer list and records where each one stands. Play
 * turns a number into a show and keeps the routine's handle in _danceCoroutine, so that the next
 * Play can stop it. Each show begins by resetting the dancers, so it does not depend on how the
 * last one ended.
 */
#include "game/effects/DancersView.h"

#include <algorithm>

#include "kit/utils/CoroutineUtils.h"
#include "kit/utils/TransformUtil.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace platform;
using Corvix::Scripts::Utils::CoroutineUtils;

void DancersView::RegisterFields(TypeBuilder<DancersView>& t) {
    t.Field("_part1Root", &DancersView::_part1Root)
        .Field("_dancer1_1", &DancersView::_dancer1_1)
        .Field("_part2Root", &DancersView::_part2Root)
        .Field("_dancer2_1", &DancersView::_dancer2_1)
        .Field("_dancer2_2", &DancersView::_dancer2_2)
        .Field("_part3Root", &DancersView::_part3Root)
        .Field("_dancer3_1", &DancersView::_dancer3_1)
        .Field("_dancer3_2", &DancersView::_dancer3_2)
        .Field("_popperFx1", &DancersView::_popperFx1)
        .Field("_popperFx2", &DancersView::_popperFx2);
}

void DancersView::SetActive(const Ref<SceneObject>& root, bool active) {
    if (root)
        root->SetActive(active);
}

// Poses are kept in world space under the animator's instance ID. An unset dancer is skipped,
// while both popper effects must be set.
void DancersView::Initialize() {
    _popperFx1->Initialize();
    _popperFx2->Initialize();
    SetActive(_part1Root, false);
    SetActive(_part2Root, false);
    SetActive(_part3Root, false);
    _allDancers = {_dancer1_1, _dancer2_1, _dancer2_2, _dancer3_1, _dancer3_2};
    _initPositions.clear();
    _initRotations.clear();
    for (const Ref<Animator>& dancer : _allDancers) {
        if (!dancer)
            continue;
        _initPositions[dancer->GetInstanceID()] = dancer->transform().position();
        _initRotations[dancer->GetInstanceID()] = dancer->transform().rotation();
    }
}

void DancersView::Setup() {
    ResetDancerState();
}

// The third show moves its pair, and stopping it midway leaves them displaced, so poses are
// restored as well as roots hidden.
void DancersView::ResetDancerState() {
    SetActive(_part1Root, false);
    SetActive(_part2Root, false);
    SetActive(_part3Root, false);
    for (const Ref<Animator>& dancer : _allDancers) {
        if (!dancer)
            continue;
        const int id = dancer->GetInstanceID();
        auto position = _initPositions.find(id);
        auto rotation = _initRotations.find(id);
        if (position != _initPositions.end() && rotation != _initRotations.end())
            dancer->transform().SetPositionAndRotation(position->second, rotation->second);
    }
}

// Anything up to 1 gives no show, 2 gives One, 3 gives Two, and 4 or more gives Three; -5 is
// raised to 1 and so gives None.
DancersView::Show DancersView::Select(int number) {
    const int n = std::max(1, number);
    if (n == 1)
        return Show::None;
    if (n == 2)
        return Show::One;
    if (n == 3)
        return Show::Two;
    return Show::Three;
}

Routine DancersView::CoPlay(int number) {
    switch (Select(number)) {
        case Show::One:
            return CoPlay1();
        case Show::Two:
            return CoPlay2();
        case Show::Three:
            return CoPlay3();
        case Show::None:
            break;
    }
    return Routine();
}

// The old show stops first, since two at once would both switch the roots. A number without a show
// still stops the running one and leaves an empty handle.
void DancersView::Play(int number) {
    if (_danceCoroutine) {
        StopRoutine(_danceCoroutine);
        _danceCoroutine = RoutineHandle();
    }
    _danceCoroutine = PlayByNumber(number);
}

RoutineHandle DancersView::PlayByNumber(int number) {
    Routine show = CoPlay(number);
    if (!show.valid())
        return RoutineHandle();
    return StartRoutine(std::move(show));
}

void DancersView::PlayPopperFx() {
    _popperFx1->StartRoutine(_popperFx1->CoPlay());
    _popperFx2->StartRoutine(_popperFx2->CoPlay());
}

Routine DancersView::CoPlay1() {
    ResetDancerState();
    SetActive(_part1Root, true);
    _dancer1_1->Play("Dancing3");
    _popperFx1->Play();
    _popperFx2->Play();
    // No root is hidden after the wait: the dancer stays shown until the next reset.
    Routine wait = CoroutineUtils::CoWait(5);
    co_yield std::move(wait);
}

Routine DancersView::CoPlay2() {
    ResetDancerState();
    SetActive(_part2Root, true);
    _dancer2_1->Play("Dancing");
    _popperFx1->Play();
    Routine gap = CoroutineUtils::CoWait(0.25f);
    co_yield std::move(gap);
    _dancer2_2->Play("Dancing");
    _popperFx2->Play();
    Routine wait = CoroutineUtils::CoWait(5);
    co_yield std::move(wait);
}

Routine DancersView::CoPlay3() {
    ResetDancerState();
    SetActive(_part2Root, true);
    SetActive(_part3Root, true);
    bool showDancer21 = false;
    bool showDancer22 = false;
    bool fadeInDancer3 = false;
    bool fadeOutDancer3 = false;
    // Read after the reset, so the resting marks are the recorded ones; taken from a displaced
    // pair, the targets would shift too. With _dancer3_1 resting at x = 1, it moves out to -1 and
    // later returns to 1.
    const Vector3 fadeInPosDancer31 = _dancer3_1->transform().position() + Vector3(-2, 0, 0);
    const Vector3 fadeInPosDancer32 = _dancer3_2->transform().position() + Vector3(2, 0, 0);
    const Vector3 fadeOutPosDancer31 = _dancer3_1->transform().position();
    const Vector3 fadeOutPosDancer32 = _dancer3_2->transform().position();
    float time = 0;
    const float duration = 5;
    while (time < duration) {
        time += Time::deltaTime();
        if (!showDancer21) {
            showDancer21 = true;
            _dancer2_1->Play("Dancing");
            _popperFx1->Play();
        }
        if (!showDancer22 && time >= 0.25f) {
            showDancer22 = true;
            _dancer2_2->Play("Dancing");
            _popperFx2->Play();
        }
        if (!fadeInDancer3 && time >= 0) {
            if (time <= 0.5f) {
                // Doubling the time brings k to 1 at 0.5 seconds; at 0.25 it is 0.5.
                const float k = Mathf::Clamp01(2 * time);
                TransformUtil::LerpPosition(_dancer3_1->transform(), fadeInPosDancer31, k);
                TransformUtil::LerpPosition(_dancer3_2->transform(), fadeInPosDancer32, k);
                _dancer3_1->Play("Dancing4");
                _dancer3_2->Play("Dancing4");
            } else {
                // A frame rarely lands on 0.5 exactly, so the first one past it sets the end
                // position outright.
                fadeInDancer3 = true;
                _dancer3_1->transform().position(fadeInPosDancer31);
                _dancer3_2->transform().position(fadeInPosDancer32);
            }
        }
        // The way back takes one second: at 4.0, k is 0.5. Time advances inside the loop, so even
        // a jump from 3.4 to 5.4 still sets the resting positions before the loop ends.
        if (!fadeOutDancer3 && time >= 3.5f) {
            if (time <= 4.5f) {
                const float k = Mathf::Clamp01(time - 3.5f);
                TransformUtil::LerpPosition(_dancer3_1->transform(), fadeOutPosDancer31, k);
                TransformUtil::LerpPosition(_dancer3_2->transform(), fadeOutPosDancer32, k);
            } else {
                fadeOutDancer3 = true;
                _dancer3_1->transform().position(fadeOutPosDancer31);
                _dancer3_2->transform().position(fadeOutPosDancer32);
            }
        }
        co_yield nullptr;
    }
}
