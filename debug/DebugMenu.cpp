/*
 * Creates the menu from its template and switches its panel. Instantiate copies the template,
 * Initialize connects the close button and the hidden command to Close and Open, and both go
 * through Show, the one place that changes the panel. Until Initialize has run, nothing here
 * reacts to a tap.
 */
#include "debug/DebugMenu.h"

#include "platform/assets/Resources.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"

using namespace platform;

void DebugMenu::RegisterFields(TypeBuilder<DebugMenu>& t) {
    t.Field("_root", &DebugMenu::_root)
        .Field("_closeButton", &DebugMenu::_closeButton)
        .Field("_hiddenCommand", &DebugMenu::_hiddenCommand)
        .Field("_mediationDebugButton", &DebugMenu::_mediationDebugButton);
}

Ref<DebugMenu> DebugMenu::Instantiate(Ref<Transform> parent) {
    const Ref<DebugMenu> original = Resources::Load<DebugMenu>(kTemplatePath);
    if (!original) {
        Log::Error(Str("[DebugMenu] menu not created: template '", kTemplatePath, "' has no DebugMenu"));
        return {};
    }
    return platform::Instantiate(*original, parent.get());
}

void DebugMenu::Initialize(Ref<AdManager::AdManager> adManager) {
    if (_closeButton)
        _closeButton->Initialize([this] { Close(); });
    // The handler keeps its own Ref and tests it on each press, since the ad manager may be gone
    // by then.
    if (_mediationDebugButton)
        _mediationDebugButton->Initialize([adManager] {
            if (adManager)
                adManager->ShowMediationDebugger();
        });
    if (_hiddenCommand)
        _hiddenCommand->onMatch([this] { Open(); });
    // Reported after the wiring, so a menu that lacks one part still has the others connected.
    if (!_closeButton || !_mediationDebugButton || !_hiddenCommand)
        Log::Error(Str("[DebugMenu] '", sceneObject().name(),
                       "' is missing a close button, a mediation button or its hidden command"));
    Close();
}

void DebugMenu::Open() {
    Show(true);
}

void DebugMenu::Close() {
    Show(false);
}

void DebugMenu::Show(bool open) {
    // Leaving when the state already matches keeps repeated calls out of the log.
    if (!_root || _root->activeSelf() == open)
        return;
    _root->SetActive(open);
    Log::Info(open ? "[DebugMenu] opened" : "[DebugMenu] closed");
}
