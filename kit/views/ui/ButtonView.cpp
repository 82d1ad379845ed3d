#include "kit/views/ui/ButtonView.h"

#include "platform/assets/TypeRegistry.h"

namespace Corvix::Scripts::Views::Ui {

void ButtonView::RegisterFields(platform::TypeBuilder<ButtonView>& t) {
    t.Field("_button", &ButtonView::_button);
}

void ButtonView::OnClick() {
    // The action may replace itself (Initialize from inside a click): run a copy.
    if (const std::function<void()> action = _onClick)
        action();
}

}  // namespace Corvix::Scripts::Views::Ui
