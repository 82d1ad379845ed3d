/*
 * Switches a root object on and off and drives a canvas group's alpha, either at once or as a
 * routine spread over frames. Writes go through two helpers that skip an empty reference, so the
 * setters log a missing one and then do nothing.
 */
#include "kit/views/ui/FadeView.h"

#include <algorithm>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace platform;

namespace Corvix::Scripts::Views::Ui {
namespace {

void Show(const Ref<SceneObject>& root, bool shown) {
    if (root)
        root->SetActive(shown);
}

void Set(const Ref<CanvasGroup>& group, float alpha) {
    if (group)
        group->alpha(alpha);
}

}  // namespace

void FadeView::RegisterFields(TypeBuilder<FadeView>& t) {
    t.Field("_root", &FadeView::_root).Field("_canvasGroup", &FadeView::_canvasGroup);
}

void FadeView::SetActive(bool active) {
    if (!_root)
        Log::Error(Str("[FadeView] '", sceneObject().name(), "' cannot show or hide: it has no root"));
    Show(_root, active);
}

void FadeView::SetAlpha(float alpha) {
    if (!_canvasGroup)
        Log::Error(Str("[FadeView] '", sceneObject().name(), "' cannot fade: it has no canvas group"));
    Set(_canvasGroup, alpha);
}

Routine FadeView::CoFade(bool active, float durationSeconds) {
    // The view may be destroyed while the routine runs elsewhere: keep to these two handles.
    const Ref<SceneObject> root = _root;
    const Ref<CanvasGroup> group = _canvasGroup;
    // Leaves before the root is touched: without a group a fade neither shows nor hides anything.
    if (!group) {
        Log::Error(Str("[FadeView] '", sceneObject().name(), "' cannot fade: it has no canvas group"));
        co_return;
    }
    const float startAlpha = std::clamp(group->alpha(), 0.0f, 1.0f);
    const float to = active ? 1.0f : 0.0f;
    Show(root, true);
    Set(group, startAlpha);
    if (durationSeconds > 0) {
        float time = 0;
        // Signed change per second: fading out from 0.8 over 0.5 s gives -1.6.
        const float rate = (to - startAlpha) / durationSeconds;
        while (time <= durationSeconds) {
            time += Time::deltaTime();
            Set(group, startAlpha + time * rate);
            co_yield nullptr;
        }
    }
    // The last step of the loop can run past the duration, so the exact end value is written here,
    // before the root is hidden.
    Set(group, to);
    if (!active)
        Show(root, false);
}

}  // namespace Corvix::Scripts::Views::Ui
