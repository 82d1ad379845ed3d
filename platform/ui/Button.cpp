/*
 * Turns pointer callbacks into a tint and a click. Press and release only record _pressed and the
 * pointer's id; state() works out the rest on demand from the interactable flag, the canvas groups
 * above and the pointer's current raycast. ApplyTint then hands the matching colour to the
 * graphic, and LateUpdate repeats it so that a finger sliding off shows without a callback.
 */
#include "platform/ui/Button.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEventData.h"

// The tint replaces the graphic's colour rather than multiplying a second vertex colour: the
// canvas has one colour per quad, and a button owns its graphic's look anyway.

namespace platform {

void Button::RegisterFields(TypeBuilder<Button>& t) {
    t.Field("_targetGraphic", &Button::_targetGraphic)
        .Field("_interactable", &Button::_interactable)
        .Field("_normalColor", &Button::_normalColor)
        .Field("_pressedColor", &Button::_pressedColor)
        .Field("_disabledColor", &Button::_disabledColor)
        .Field("_onClick", &Button::_onClick);
}

void Button::interactable(bool value) {
    _interactable = value;
    // Forgetting the press means a button made interactable again under a held finger comes back
    // Normal, not Pressed.
    if (!value)
        _pressed = false;
    ApplyTint();
}

Button::State Button::state() const {
    if (!_interactable || !CanvasGroup::IsInteractable(sceneObject()))
        return State::Disabled;
    return _pressed && PressIsOver() ? State::Pressed : State::Normal;
}

// The hit may be a child such as a label, so the walk goes up from the hit object until it meets
// this one. FindPointer returns only pointers that are down, which the event system sets before it
// calls OnPointerDown.
bool Button::PressIsOver() const {
    const EventSystem* events = EventSystem::Current();
    const PointerEventData* pointer = events ? events->FindPointer(_pressPointerId) : nullptr;
    if (!pointer)
        return false;
    for (const SceneObject* o = pointer->pointerCurrentRaycast.gameObject.get(); o; o = o->parentObject())
        if (o == &sceneObject())
            return true;
    return false;
}

Color Button::TintOf(State s) const {
    switch (s) {
        case State::Pressed:
            return _pressedColor;
        case State::Disabled:
            return _disabledColor;
        case State::Normal:
            break;
    }
    return _normalColor;
}

void Button::ApplyTint() {
    const State s = state();
    // LateUpdate comes through here, so the colour is written only when the state or the target
    // graphic differs from the last tint.
    if (_hasTinted && s == _tinted && _tintedGraphic == _targetGraphic)
        return;
    _tinted = s;
    _tintedGraphic = _targetGraphic;
    _hasTinted = true;
    if (_targetGraphic)
        _targetGraphic->color(TintOf(s));
}

void Button::OnPointerDown(PointerEventData& eventData) {
    if (state() == State::Disabled)
        return;
    _pressed = true;
    _pressPointerId = eventData.pointerId;
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData& eventData) {
    (void)eventData;
    _pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    (void)eventData;
    // The release is delivered before the click, so _pressed is already false and this only tells
    // Disabled from Normal.
    if (state() == State::Disabled)
        return;
    // A receiver may destroy this button: walk a copy of the list and keep only what is needed.
    const std::function<void()> callback = onClick;
    for (const Ref<Behaviour>& target : std::vector<Ref<Behaviour>>(_onClick)) {
        // An empty reference is skipped silently; a live target without the interface is logged
        // below.
        if (!target)
            continue;
        if (auto* receiver = dynamic_cast<IButtonClickReceiver*>(target.get()))
            receiver->OnClick();
        else
            Log::Error(Str("[Button] click of '", sceneObject().name(), "' not delivered: '",
                           target->sceneObject().name(), "' has no click receiver"));
    }
    if (callback)
        callback();
}

void Button::OnEnable() {
    // Forces a write even if the state equals the last tint, as the graphic may have been
    // recoloured meanwhile.
    _hasTinted = false;
    ApplyTint();
}

void Button::OnDisable() {
    _pressed = false;
}

void Button::LateUpdate() {
    ApplyTint();
}

}  // namespace platform
