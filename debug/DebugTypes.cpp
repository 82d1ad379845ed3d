/*
 * Registers five debug components with the type registry. The string names carry no namespace, so
 * Debug::FpsView is known there as plain "FpsView", and a new component needs a name not yet used.
 */
#include "debug/DebugTypes.h"

#include "debug/DebugMenu.h"
#include "debug/FpsView.h"
#include "debug/HiddenCommand.h"
#include "debug/MotionChecker.h"
#include "debug/TestScene.h"
#include "platform/assets/TypeRegistry.h"

void RegisterDebugTypes() {
    using platform::TypeRegistry;
    TypeRegistry::RegisterComponent<TestScene>("TestScene");
    TypeRegistry::RegisterComponent<Corvix::Scripts::Debugs::MotionChecker>("MotionChecker");
    // The hidden debug menu and the frame-rate display.
    TypeRegistry::RegisterComponent<DebugMenu>("DebugMenu");
    TypeRegistry::RegisterComponent<Debug::HiddenCommand>("HiddenCommand");
    TypeRegistry::RegisterComponent<Debug::FpsView>("FpsView");
}
