/*
 * Gathers seven registration calls behind one function, engine types first, so that main can hand
 * them to the host as one hook.
 */
#include "app/GameTypes.h"

#include "ads/AdTypes.h"
#include "debug/DebugTypes.h"
#include "game/GameLayerTypes.h"
#include "game/world/WorldTypes.h"
#include "kit/KitTypes.h"
#include "platform/EngineTypes.h"
#include "samples/SampleTypes.h"

void RegisterAllGameTypes() {
    platform::RegisterEngineTypes();
    RegisterKitTypes();
    RegisterGameLayerTypes();
    RegisterWorldRenderTypes();
    RegisterAdTypes();
    RegisterDebugTypes();
    RegisterSampleTypes();
}
