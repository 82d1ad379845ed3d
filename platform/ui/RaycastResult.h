#pragma once
// One UI element under a pointer, as a raycaster reports it to the event system. The event
// system orders the hits of all raycasters front to back: higher sortingOrder first (a canvas
// drawn later lies on top), then higher depth (within a canvas, what is drawn later is on top).

#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {

class BaseRaycaster;

struct RaycastResult {
    Ref<SceneObject> gameObject;
    BaseRaycaster* module = nullptr;
    int sortingOrder = 0;
    int depth = 0;
    Vector2 screenPosition;

    bool isValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace platform
