/*
 * Plays a set of particle systems as one effect and gives their renderers material copies to
 * recolour. CoPlay switches the objects on, starts emission, then polls the systems in turn until
 * each has died or a stop is requested; the two flags are shared by all CoPlay routines running on
 * the view. GetMaterial fills two maps keyed by a system's instance id, and DestroyMaterials
 * empties them on Initialize and on destruction.
 */
#include "kit/views/FxView.h"

// The material copies are dropped by putting the renderer's earlier material back before the
// copy is destroyed; destroying the copy alone would leave the renderer with a dead material and
// the effect invisible after the next Initialize.

#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace Corvix::Scripts::Views {

void FxView::RegisterFields(TypeBuilder<FxView>& t) {
    t.Field("_particles", &FxView::_particles);
}

void FxView::Initialize() {
    _playing = false;
    _requestStop = false;
    DestroyMaterials();
}

void FxView::OnDestroy() {
    DestroyMaterials();
}

void FxView::DestroyMaterials() {
    for (auto& [id, material] : _materialMap) {
        (void)id;
        if (material)
            Destroy(material.get());
    }
    for (const Ref<ParticleSystem>& system : _particles) {
        if (!system)
            continue;
        auto before = _sharedBeforeCopy.find(system->GetInstanceID());
        if (before == _sharedBeforeCopy.end())
            continue;
        if (Ref<Renderer> renderer = system->GetComponent<Renderer>())
            renderer->sharedMaterial(before->second);
    }
    // With both maps empty, a repeated call does nothing, and the next override makes fresh
    // copies.
    _materialMap.clear();
    _sharedBeforeCopy.clear();
}

void FxView::Stop() {
    _requestStop = true;
}

void FxView::Play() {
    StartRoutine(CoPlay());
}

Routine FxView::CoPlay() {
    // The view may be destroyed while this routine is nested in someone else's (an FxPlayer's):
    // the ref says so without touching the freed object.
    const Ref<FxView> self(this);
    _playing = true;
    // This runs at the first step, so a Stop called before that step is forgotten.
    _requestStop = false;
    SetActiveAll(true);
    StartEmit();
    // Waiting on one system after another still lasts only as long as the longest: a system
    // already dead when its turn comes costs no frame.
    for (std::size_t i = 0; i < _particles.size(); ++i) {
        while (true) {
            // Asked again after each yield, before any member is read; the loop's size() call is
            // covered too, as no yield lies between.
            if (!self)
                co_return;
            const Ref<ParticleSystem> system = _particles[i];
            if (!system || !system->IsAlive(true))
                break;
            // Leaves the objects and both flags as they are, so other CoPlay runs waiting on this
            // view see the request too.
            if (_requestStop)
                co_return;
            co_yield nullptr;
        }
    }
    SetActiveAll(false);
    _playing = false;
    _requestStop = false;
}

void FxView::SetActiveAll(bool enable) {
    for (const Ref<ParticleSystem>& system : _particles)
        if (system)
            system->sceneObject().SetActive(enable);
}

void FxView::SetColor(Color color) {
    for (const Ref<ParticleSystem>& system : _particles)
        if (system)
            system->main().startColor = MinMaxGradient(color);
}

void FxView::StopEmit() {
    for (const Ref<ParticleSystem>& system : _particles)
        if (system)
            system->Stop(true, ParticleSystemStopBehavior::StopEmitting);
}

void FxView::StartEmit() {
    for (const Ref<ParticleSystem>& system : _particles)
        if (system)
            system->Play(true);
}

Ref<Material> FxView::GetMaterial(ParticleSystem& particle) {
    const int id = particle.GetInstanceID();
    if (auto found = _materialMap.find(id); found != _materialMap.end())
        return found->second;
    Ref<Renderer> renderer = particle.GetComponent<Renderer>();
    if (!renderer)
        return {};
    // Read before material() is called, since that call gives the renderer its own copy and the
    // earlier material could no longer be looked up.
    _sharedBeforeCopy[id] = renderer->sharedMaterial();
    Ref<Material> copy = renderer->material();
    _materialMap[id] = copy;
    return copy;
}

void FxView::OverrideMaterialColor(Color color) {
    for (const Ref<ParticleSystem>& system : _particles)
        if (system)
            if (Ref<Material> material = GetMaterial(*system))
                material->color(color);
}

void FxView::OverrideMaterialQueue(int value) {
    for (const Ref<ParticleSystem>& system : _particles)
        if (system)
            if (Ref<Material> material = GetMaterial(*system))
                material->renderQueue(value);
}

}  // namespace Corvix::Scripts::Views
