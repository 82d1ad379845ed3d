#pragma once
// Sets the text of one UI text element.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace Corvix::Scripts::Views::Ui {

class TextView final : public platform::Behaviour {
public:
    // Logs and does nothing when the view has no text element.
    void SetMessage(std::string text);

    static void RegisterFields(platform::TypeBuilder<TextView>& t);

private:
    platform::Ref<platform::Text> _text;
};

}  // namespace Corvix::Scripts::Views::Ui
