#pragma once
// What the event system knows about one pointer during one gesture, handed to every handler.
// Positions are screen pixels from the bottom-left, y up (see platform/input/PointerEvent.h).

#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RaycastResult.h"

namespace platform {

class PointerEventData {
public:
    int pointerId = 0;
    Vector2 position;
    // Movement since this pointer's previous event (zero on the press).
    Vector2 delta;
    Vector2 pressPosition;
    // A press is in progress that would still count as a click on release: set at the press,
    // cleared at the release, and when a drag is taken by another element than the one pressed.
    bool eligibleForClick = false;
    bool dragging = false;
    // False lets a drag begin at the first movement, without the threshold.
    bool useDragThreshold = true;

    // The front-most hit under the pointer at its latest event, and the one under its press.
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The element that took the press (a press or click handler), and the one taking the drag.
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> pointerDrag;

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace platform
