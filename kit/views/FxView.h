#pragma once
// One visual effect made of several particle systems, each on a child object of its own: plays
// them together, watches them frame by frame until every one has died out, then switches their
// objects off again. It can recolour them (the start colour of new particles, or the main colour
// and drawing order of per-effect material copies, which it owns).
//
// The component's own object is never switched off here; routines started by Play are hosted on
// this component and stop with it.

#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/routines/Routine.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace Corvix::Scripts::Views {

class FxView : public platform::Behaviour {
public:
    // True from the first step of CoPlay until a CoPlay finds every system dead.
    bool playing() const { return _playing; }

    // Flags back to idle and the material copies destroyed; the systems are left as they are.
    void Initialize();
    // A running CoPlay ends at its next step while it waits on a live system.
    void Stop();
    // Starts CoPlay on this component and forgets the handle.
    void Play();
    // Nothing happens until the routine is stepped; several may run at once on the same view.
    platform::Routine CoPlay();

    // A constant start colour for particles emitted from now on (alpha included).
    void SetColor(platform::Color color);
    void StopEmit();
    void StartEmit();
    // Both stay in force through later plays until Initialize or destruction drops the copies.
    void OverrideMaterialColor(platform::Color color);
    void OverrideMaterialQueue(int value);

    void OnDestroy() override;

    static void RegisterFields(platform::TypeBuilder<FxView>& t);

private:
    void SetActiveAll(bool enable);
    platform::Ref<platform::Material> GetMaterial(platform::ParticleSystem& particle);
    void DestroyMaterials();

    std::vector<platform::Ref<platform::ParticleSystem>> _particles;
    std::unordered_map<int, platform::Ref<platform::Material>> _materialMap;
    // The renderer's material before its copy was made, so that dropping the copy leaves the
    // renderer drawing with what the template gave it instead of with nothing.
    std::unordered_map<int, platform::Ref<platform::Material>> _sharedBeforeCopy;
    bool _playing = false;
    bool _requestStop = false;

    friend class FxViewAccess;
};

}  // namespace Corvix::Scripts::Views
