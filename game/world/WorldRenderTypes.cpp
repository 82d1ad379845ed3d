#include "game/world/DebugLevelView.h"
#include "game/world/GateHoleMask.h"
#include "game/world/GateSinker.h"
#include "game/world/GateView.h"
#include "game/world/LevelView.h"
#include "game/world/PlayerView.h"
#include "game/world/ShadowCamera.h"
#include "game/world/SilhouetteView.h"
#include "game/world/WorldTypes.h"
#include "kit/views/UvScroller.h"
#include "platform/assets/TypeRegistry.h"

void RegisterWorldRenderTypes() {
    using platform::TypeRegistry;
    TypeRegistry::RegisterComponent<ShadowCamera>("ShadowCamera");
    TypeRegistry::RegisterComponent<SilhouetteView>("SilhouetteView");
    TypeRegistry::RegisterComponent<GateView>("GateView");
    TypeRegistry::RegisterComponent<LevelView>("LevelView");
    TypeRegistry::RegisterComponent<DebugLevelView>("DebugLevelView");
    TypeRegistry::RegisterComponent<PlayerView>("PlayerView");
    // The toolkit's texture scroller is used by the world's scenes; the toolkit has no type list.
    TypeRegistry::RegisterComponent<Corvix::Scripts::Views::UvScroller>("UvScroller");
    // Baked walls carry their hole as readable rows (tools/levelbake).
    TypeRegistry::RegisterComponent<GateHoleMask>("GateHoleMask");
    // The game scene lets passed walls sink out of the camera's way.
    TypeRegistry::RegisterComponent<GateSinker>("GateSinker");
}
