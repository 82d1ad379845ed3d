#include "debug/DebugTypes.h"

#include "debug/MotionChecker.h"
#include "debug/TestScene.h"
#include "platform/assets/TypeRegistry.h"

void RegisterDebugTypes() {
    using platform::TypeRegistry;
    TypeRegistry::RegisterComponent<TestScene>("TestScene");
    TypeRegistry::RegisterComponent<Corvix::Scripts::Debugs::MotionChecker>("MotionChecker");
}
