/*
 * Works out an object's alpha and pointer switches by walking from it towards the root on every
 * query, with nothing cached. Alpha, parent handling and enabling affect what is drawn, so they
 * bump the CanvasModule revision and canvases rebuild; the two pointer switches are just read at
 * the next query.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasModule.h"

namespace platform {
namespace {

// Calls `visit` for each enabled group from `object` up, stopping after the object of a group
// that ignores its parents.
template <class Visit>
void ForEachGroup(const SceneObject& object, Visit&& visit) {
    for (const SceneObject* o = &object; o; o = o->parentObject()) {
        bool stop = false;
        for (auto& c : o->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->enabled())
                continue;
            visit(*g);
            // Tested only after the loop, so further groups on the same object still count.
            stop = stop || g->ignoreParentGroups();
        }
        if (stop)
            return;
    }
}

}  // namespace

void CanvasGroup::RegisterFields(TypeBuilder<CanvasGroup>& t) {
    t.Property("_alpha", &CanvasGroup::alpha, &CanvasGroup::alpha)
        .Field("_interactable", &CanvasGroup::_interactable)
        .Field("_blocksRaycasts", &CanvasGroup::_blocksRaycasts)
        .Property("_ignoreParentGroups", &CanvasGroup::ignoreParentGroups, &CanvasGroup::ignoreParentGroups);
}

void CanvasGroup::alpha(float value) {
    _alpha = value;
    CanvasModule::MarkChanged();
}

void CanvasGroup::ignoreParentGroups(bool value) {
    _ignoreParentGroups = value;
    CanvasModule::MarkChanged();
}

void CanvasGroup::OnEnable() {
    CanvasModule::MarkChanged();
}
void CanvasGroup::OnDisable() {
    CanvasModule::MarkChanged();
}

// Each alpha is clamped before it is multiplied: 0.5 below 1.5 gives 0.5, not 0.75. With no
// enabled group the result is 1.
float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float a = 1;
    ForEachGroup(object,
                 [&](const CanvasGroup& g) { a *= g._alpha < 0 ? 0 : (g._alpha > 1 ? 1 : g._alpha); });
    return a;
}

// True without groups; a single non-interactable one within the walk makes it false.
bool CanvasGroup::IsInteractable(const SceneObject& object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g._interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycasts(const SceneObject& object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g._blocksRaycasts; });
    return on;
}

}  // namespace platform
