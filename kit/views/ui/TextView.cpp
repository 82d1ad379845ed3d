/*
 * Passes a message on to the text element held in _text, a field registered so that loaded data
 * can fill it.
 */
#include "kit/views/ui/TextView.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace Corvix::Scripts::Views::Ui {

void TextView::RegisterFields(platform::TypeBuilder<TextView>& t) {
    t.Field("_text", &TextView::_text);
}

void TextView::SetMessage(std::string text) {
    if (!_text) {
        platform::Log::Error(platform::Str("[TextView] message of '", sceneObject().name(),
                                           "' not shown: the view has no text element"));
        // Without this return the null _text would be dereferenced below.
        return;
    }
    _text->text(std::move(text));
}

}  // namespace Corvix::Scripts::Views::Ui
