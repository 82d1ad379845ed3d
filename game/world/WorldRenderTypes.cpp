#include "game/world/ShadowCamera.h"
#include "game/world/SilhouetteView.h"
#include "game/world/WorldTypes.h"
#include "kit/views/UvScroller.h"
#include "platform/assets/TypeRegistry.h"

void RegisterWorldRenderTypes() {
    using platform::TypeRegistry;
    TypeRegistry::RegisterComponent<ShadowCamera>("ShadowCamera");
    TypeRegistry::RegisterComponent<SilhouetteView>("SilhouetteView");
    // The toolkit's texture scroller is used by the world's scenes; the toolkit has no type list.
    TypeRegistry::RegisterComponent<Corvix::Scripts::Views::UvScroller>("UvScroller");
}
