#include "kit/KitTypes.h"

#include "kit/views/CollisionHandler.h"
#include "kit/views/FxView.h"
#include "kit/views/TriggerHandler.h"
#include "platform/assets/TypeRegistry.h"

void RegisterKitTypes() {
    using namespace Corvix::Scripts::Views;
    platform::TypeRegistry::RegisterComponent<TriggerHandler>("TriggerHandler");
    platform::TypeRegistry::RegisterComponent<CollisionHandler>("CollisionHandler");
    platform::TypeRegistry::RegisterComponent<FxView>("FxView");
}
