#pragma once
// The hidden debug menu: a panel (`_root`) with a close button and a button that opens the ad
// SDK's mediation debugger. It opens when the player taps the hidden command's password on the
// screen keypad, and is closed right after Initialize. The hidden command sits outside the
// panel, so it keeps listening while the panel is hidden.

#include "ads/AdManager.h"
#include "debug/HiddenCommand.h"
#include "kit/views/ui/ButtonView.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class DebugMenu final : public platform::Behaviour {
public:
    static constexpr const char* kTemplatePath = "Debug/DebugMenu";

    // Instantiates the template "Debug/DebugMenu" under `parent`, keeping its local placement.
    // Empty, with the error logged, when the template is missing or has no DebugMenu.
    static platform::Ref<DebugMenu> Instantiate(platform::Ref<platform::Transform> parent);

    // Wires the buttons and the password, then closes the menu. The mediation button calls
    // `adManager` for as long as it exists.
    void Initialize(platform::Ref<AdManager::AdManager> adManager);

    bool isOpen() const { return _root && _root->activeSelf(); }

    static void RegisterFields(platform::TypeBuilder<DebugMenu>& t);

private:
    void Open();
    void Close();
    void Show(bool open);

    platform::Ref<platform::SceneObject> _root;
    platform::Ref<Corvix::Scripts::Views::Ui::ButtonView> _closeButton;
    platform::Ref<Debug::HiddenCommand> _hiddenCommand;
    platform::Ref<Corvix::Scripts::Views::Ui::ButtonView> _mediationDebugButton;
};
