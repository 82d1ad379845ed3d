#pragma once
// Shows, hides and fades a piece of UI: `_root` is the object shown and hidden, `_canvasGroup`
// the group whose alpha fades.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/routines/Routine.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace Corvix::Scripts::Views::Ui {

class FadeView final : public platform::Behaviour {
public:
    void SetActive(bool active);
    void SetAlpha(float alpha);
    // Fades in (true) or out (false) over `durationSeconds` of game time, starting from the
    // group's present alpha: the root is shown first and, fading out, hidden at the end. The
    // alpha first changes in the step that starts the routine. A duration of 0 or less jumps
    // to the end in that first step. The routine reads only the references it took then.
    platform::Routine CoFade(bool active, float durationSeconds);

    static void RegisterFields(platform::TypeBuilder<FadeView>& t);

private:
    platform::Ref<platform::SceneObject> _root;
    platform::Ref<platform::CanvasGroup> _canvasGroup;
};

}  // namespace Corvix::Scripts::Views::Ui
