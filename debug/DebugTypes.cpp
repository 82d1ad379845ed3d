#include "debug/DebugTypes.h"

#include "debug/TestScene.h"
#include "debug/sandbox/ContactLogger.h"
#include "debug/sandbox/RenderSandbox.h"
#include "debug/sandbox/SandboxPaddle.h"
#include "platform/assets/TypeRegistry.h"

void RegisterDebugTypes() {
    using platform::TypeRegistry;
    TypeRegistry::RegisterComponent<TestScene>("TestScene");
    // The sandbox scenes (Scenes/Sandbox, Scenes/RenderSandbox).
    TypeRegistry::RegisterComponent<SandboxPaddle>("SandboxPaddle");
    TypeRegistry::RegisterComponent<ContactLogger>("ContactLogger");
    TypeRegistry::RegisterComponent<RenderSandbox>("RenderSandbox");
}
