#include "game/GameLayerTypes.h"

#include "game/effects/CameraView.h"
#include "game/effects/DancerSuit.h"
#include "game/effects/DancersView.h"
#include "game/effects/PassFxView.h"
#include "game/effects/PropShooter.h"
#include "game/flow/LevelModel.h"
#include "platform/assets/TypeRegistry.h"

void RegisterGameLayerTypes() {
    platform::TypeRegistry::RegisterAsset<LevelModel>("LevelModel");
    platform::TypeRegistry::RegisterComponent<CameraView>("CameraView");
    platform::TypeRegistry::RegisterComponent<PropShooter>("PropShooter");
    platform::TypeRegistry::RegisterComponent<PassFxView>("PassFxView");
    platform::TypeRegistry::RegisterComponent<DancersView>("DancersView");
    platform::TypeRegistry::RegisterComponent<DancerSuit>("DancerSuit");
}
