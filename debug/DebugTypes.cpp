#include "debug/DebugTypes.h"

#include "debug/TestScene.h"
#include "platform/assets/TypeRegistry.h"

void RegisterDebugTypes() {
    platform::TypeRegistry::RegisterComponent<TestScene>("TestScene");
}
