#include "app/GameTypes.h"

#include "game/GameLayerTypes.h"
#include "platform/EngineTypes.h"

void RegisterAllGameTypes() {
    platform::RegisterEngineTypes();
    RegisterGameLayerTypes();
}
