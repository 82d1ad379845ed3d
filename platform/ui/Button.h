#pragma once
// A UI button: tints its target graphic by state (normal, pressed while a press that began on it
// is held over it, disabled when not interactable itself or below a non-interactable canvas group) and
// reports a click (press and release on it) to the receivers wired in the file and to `onClick`. Disabled
// buttons take presses but never click.

#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"

namespace platform {

template <class T>
class TypeBuilder;

// What a button's wired click calls: a behaviour named in the button's `_onClick` list.
class IButtonClickReceiver {
public:
    virtual ~IButtonClickReceiver() = default;
    virtual void OnClick() = 0;
};

class Button final : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    enum class State { Normal, Pressed, Disabled };

    bool interactable() const { return _interactable; }
    void interactable(bool value);
    State state() const;
    Ref<Graphic> targetGraphic() const { return _targetGraphic; }
    // The colour the target graphic takes in `s`.
    Color TintOf(State s) const;

    // Called after the wired receivers, on every click; may be unset.
    std::function<void()> onClick;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    // Follows canvas groups that change without telling the button.
    void LateUpdate() override;

    static void RegisterFields(TypeBuilder<Button>& t);

private:
    void ApplyTint();

    Ref<Graphic> _targetGraphic;
    bool _interactable = true;
    Color _normalColor = Color::white();
    Color _pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<Ref<Behaviour>> _onClick;

    // Whether the pointer that pressed the button still lies over it.
    bool PressIsOver() const;

    bool _pressed = false;
    int _pressPointerId = 0;
    State _tinted = State::Normal;
    Ref<Graphic> _tintedGraphic;
    bool _hasTinted = false;
};

}  // namespace platform
