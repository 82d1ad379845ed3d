/*
 * Ties each sandbox component class to the string name under which the type registry knows it.
 */
#include "game/sandbox/SandboxTypes.h"

#include "game/sandbox/ContactLogger.h"
#include "game/sandbox/SandboxPaddle.h"
#include "platform/assets/TypeRegistry.h"

void RegisterSandboxTypes() {
    platform::TypeRegistry::RegisterComponent<SandboxPaddle>("SandboxPaddle");
    platform::TypeRegistry::RegisterComponent<ContactLogger>("ContactLogger");
}
