/*
 * Makes the two ad components known to the type registry under the names given as strings.
 */
#include "ads/AdTypes.h"

#include "ads/AdKicker.h"
#include "ads/AdManager.h"
#include "platform/assets/TypeRegistry.h"

void RegisterAdTypes() {
    using platform::TypeRegistry;
    TypeRegistry::RegisterComponent<AdManager::AdManager>("AdManager");
    TypeRegistry::RegisterComponent<AdManager::AdKicker>("AdKicker");
}
