#pragma once
// The UI's part of the input phase: the frame's pointer events (from the input module, which runs
// just before it) go to the handlers of the UI elements under the pointers.
//
// For each event of a pointer: the raycasters are asked what lies under it; then
//   down  -> press handler of the front-most hit or its nearest ancestor (the click handler's
//            element takes the press when there is no press handler); the drag handler is chosen;
//   move  -> once the pointer is dragThresholdPixels or more from its press position: begin drag,
//            then a drag for every movement; a drag taken by another element than the pressed one
//            releases the press (pointer up) and rules the click out;
//   up    -> the movement since the last event as a drag, then pointer up to the pressed element,
//            a click when the element under the release takes clicks and is the pressed one, and
//            end drag when a drag had begun.
// Every pointer id has its own gesture, so two fingers drag two elements. A pointer held down
// without an event in a frame is raycast once in that frame (raycasters that watch presses see
// it every frame).

#include <vector>

#include "platform/core/SceneModule.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"

namespace platform {

class Scene;
class BaseRaycaster;
struct PointerEvent;

class EventSystem final : public SceneModule {
public:
    // A finger wobbles by a few pixels while it presses: only a deliberate movement is a drag.
    static constexpr float kDefaultDragThresholdPixels = 10;

    explicit EventSystem(Scene& scene);

    // The running engine's event system, or null.
    static EventSystem* Current();

    void ProcessInput() override;

    float dragThresholdPixels() const { return _dragThresholdPixels; }
    void dragThresholdPixels(float pixels) { _dragThresholdPixels = pixels; }

    void AddRaycaster(BaseRaycaster& raycaster);
    void RemoveRaycaster(BaseRaycaster& raycaster);

    // Asks every enabled raycaster and orders the hits front-most first (see RaycastResult).
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);

    // The gesture of a pointer that is down, or null.
    const PointerEventData* FindPointer(int pointerId) const;

    // Internal: one event, as the input phase hands it on (tests drive it directly too).
    void Process(const PointerEvent& event);

private:
    struct Pointer {
        PointerEventData data;
        bool down = false;
        int lastFrame = 0;
    };

    Pointer* Find(int pointerId);
    void Hit(Pointer& pointer);
    void Drag(PointerEventData& data);

    Scene& _scene;
    float _dragThresholdPixels = kDefaultDragThresholdPixels;
    std::vector<Ref<BaseRaycaster>> _raycasters;
    std::vector<Pointer> _pointers;
    std::vector<RaycastResult> _hits;
};

}  // namespace platform
