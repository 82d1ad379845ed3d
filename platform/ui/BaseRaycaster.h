#pragma once
// A component that the event system asks, for every pointer event (and once a frame for every
// pointer held down without an event), which UI elements lie under the pointer. Enabled
// raycasters of the running scene are asked in the order they were enabled.
//
// The pointer data handed to Raycast is as it was before the event is applied: its position is
// the event's, but eligibleForClick still tells whether a press was in progress before it.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"

namespace platform {

class Camera;

class BaseRaycaster : public Behaviour {
public:
    // The camera the hits are seen through; null for screen-space canvases.
    virtual Camera* eventCamera() const { return nullptr; }
    // Appends what lies under the pointer; appends nothing for a raycaster that only watches.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
