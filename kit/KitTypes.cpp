/*
 * Enters the toolkit's components in the type registry, each under its class name without the
 * namespace. The toolkit's UvScroller is not among them: RegisterWorldRenderTypes registers it.
 */
#include "kit/KitTypes.h"

#include "kit/views/CollisionHandler.h"
#include "kit/views/FxView.h"
#include "kit/views/TriggerHandler.h"
#include "kit/views/ui/ButtonView.h"
#include "kit/views/ui/FadeView.h"
#include "kit/views/ui/RaycastTarget2D.h"
#include "kit/views/ui/ScreenInput.h"
#include "kit/views/ui/ScreenInputPoller.h"
#include "kit/views/ui/TextView.h"
#include "platform/assets/TypeRegistry.h"

void RegisterKitTypes() {
    using namespace Corvix::Scripts::Views;
    // The using-directive covers Views only, so components in the nested namespace still need
    // their Ui:: prefix. The string is separate from the type argument, so renaming a class leaves
    // its registered name unchanged.
    platform::TypeRegistry::RegisterComponent<TriggerHandler>("TriggerHandler");
    platform::TypeRegistry::RegisterComponent<CollisionHandler>("CollisionHandler");
    platform::TypeRegistry::RegisterComponent<Ui::ScreenInputPoller>("ScreenInputPoller");
    platform::TypeRegistry::RegisterComponent<Ui::ScreenInput>("ScreenInput");
    platform::TypeRegistry::RegisterComponent<FxView>("FxView");
    // UI widgets.
    platform::TypeRegistry::RegisterComponent<Ui::ButtonView>("ButtonView");
    platform::TypeRegistry::RegisterComponent<Ui::FadeView>("FadeView");
    platform::TypeRegistry::RegisterComponent<Ui::TextView>("TextView");
    platform::TypeRegistry::RegisterComponent<Ui::RaycastTarget2D>("RaycastTarget2D");
}
