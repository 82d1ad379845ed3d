#include "app/GameTypes.h"

#include "debug/DebugTypes.h"
#include "game/GameLayerTypes.h"
#include "game/world/WorldTypes.h"
#include "platform/EngineTypes.h"

void RegisterAllGameTypes() {
    platform::RegisterEngineTypes();
    RegisterGameLayerTypes();
    RegisterWorldRenderTypes();
    RegisterDebugTypes();
}
