/*
 * Gives the type registry the game layer's classes, each under a string equal to its class name.
 * The call chosen sets the kind: LevelModel is an asset, the effect views, the view controller and
 * the scene entry are components, and the parameters and view groups are plain types.
 */
#include "game/GameLayerTypes.h"

#include "game/effects/CameraView.h"
#include "game/effects/DancerSuit.h"
#include "game/effects/DancersView.h"
#include "game/effects/PassFxView.h"
#include "game/effects/PropShooter.h"
#include "game/flow/DebugParameters.h"
#include "game/flow/GameScene.h"
#include "game/flow/LevelModel.h"
#include "game/flow/ViewController.h"
#include "platform/assets/TypeRegistry.h"

void RegisterGameLayerTypes() {
    // The name is a literal, not derived from the template argument, so renaming a class leaves
    // its registered name unchanged until the string is edited too.
    platform::TypeRegistry::RegisterAsset<LevelModel>("LevelModel");
    platform::TypeRegistry::RegisterComponent<CameraView>("CameraView");
    platform::TypeRegistry::RegisterComponent<PropShooter>("PropShooter");
    platform::TypeRegistry::RegisterComponent<PassFxView>("PassFxView");
    platform::TypeRegistry::RegisterComponent<DancersView>("DancersView");
    platform::TypeRegistry::RegisterComponent<DancerSuit>("DancerSuit");
    // Game flow: the view registry with its groups, and the scene entry.
    platform::TypeRegistry::RegisterPlain<DebugParameters>("DebugParameters");
    platform::TypeRegistry::RegisterPlain<GameViews>("GameViews");
    platform::TypeRegistry::RegisterPlain<UiViews>("UiViews");
    platform::TypeRegistry::RegisterPlain<Environments>("Environments");
    platform::TypeRegistry::RegisterPlain<Templates>("Templates");
    platform::TypeRegistry::RegisterComponent<ViewController>("ViewController");
    platform::TypeRegistry::RegisterComponent<GameScene>("GameScene");
}
