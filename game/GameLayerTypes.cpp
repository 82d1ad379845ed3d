#include "game/GameLayerTypes.h"

#include "game/flow/LevelModel.h"
#include "platform/assets/TypeRegistry.h"

void RegisterGameLayerTypes() {
    platform::TypeRegistry::RegisterAsset<LevelModel>("LevelModel");
}
