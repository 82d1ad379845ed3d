#include "platform/EngineTypes.h"

namespace platform {

// One list per module, each in that module's folder.
void RegisterPhysicsTypes();
void RegisterRenderTypes();
void RegisterAnimTypes();
void RegisterParticleTypes();
void RegisterUiTypes();

void RegisterEngineTypes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterAnimTypes();
    RegisterParticleTypes();
    RegisterUiTypes();
}

}  // namespace platform
