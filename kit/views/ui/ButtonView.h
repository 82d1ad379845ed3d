#pragma once
// A button whose click runs one action given by code. The scene wires the button's click to
// this view (the button's `_onClick` list names it); clicks before Initialize do nothing.

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace Corvix::Scripts::Views::Ui {

class ButtonView final : public platform::Behaviour, public platform::IButtonClickReceiver {
public:
    // Replaces any earlier action; an empty one makes clicks do nothing again.
    void Initialize(std::function<void()> onClick) { _onClick = std::move(onClick); }
    void OnClick() override;

    platform::Ref<platform::Button> button() const { return _button; }

    static void RegisterFields(platform::TypeBuilder<ButtonView>& t);

private:
    platform::Ref<platform::Button> _button;
    std::function<void()> _onClick;
};

}  // namespace Corvix::Scripts::Views::Ui
