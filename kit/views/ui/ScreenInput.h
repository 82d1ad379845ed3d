#pragma once
// Queues every pointer event of one full-screen UI element as an immutable record, with the
// physics ray cast from a camera through the primary pointer, until the owner clears the queue
// once a frame (ManualLateUpdateForClearInputs). Consumers see every event of the frame in
// order. Records nothing until Initialize. Each event allocates one record and casts one ray.
//
// Optional debug marks (both or neither) show where a drag began and where it is; they are
// placed with screen pixels as world coordinates, which fits a screen-space canvas.

#include <deque>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"
#include "platform/physics/Collision.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectTransform.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace Corvix::Scripts::Views::Ui {

class ScreenInput final : public platform::Behaviour,
                          public platform::IBeginDragHandler,
                          public platform::IDragHandler,
                          public platform::IEndDragHandler,
                          public platform::IPointerClickHandler,
                          public platform::IPointerDownHandler,
                          public platform::IPointerUpHandler {
public:
    enum class EventType : int {
        None = 0,
        BeginDrag = 1,
        Drag = 2,
        EndDrag = 3,
        PointerClick = 4,
        PointerDown = 5,
        PointerUp = 6,
    };

    class Data {
    public:
        Data(EventType eventType, platform::Vector2 deltaFromPrevFrame,
             platform::Vector2 normalizedDeltaFromPrevFrame, platform::Vector2 position,
             platform::Vector2 clickedPosition, platform::RaycastHit raycastHit, bool hit)
            : eventType(eventType),
              deltaFromPrevFrame(deltaFromPrevFrame),
              normalizedDeltaFromPrevFrame(normalizedDeltaFromPrevFrame),
              position(position),
              clickedPosition(clickedPosition),
              raycastHit(raycastHit),
              hit(hit) {}

        const EventType eventType;
        const platform::Vector2 deltaFromPrevFrame;
        const platform::Vector2 normalizedDeltaFromPrevFrame;
        const platform::Vector2 position;
        const platform::Vector2 clickedPosition;
        const platform::RaycastHit raycastHit;
        const bool hit;

        bool isPointerDown() const { return eventType == EventType::PointerDown; }
        bool isPointerUp() const { return eventType == EventType::PointerUp; }
    };
    // Records are shared: a consumer may keep one after the queue is cleared.
    using DataRef = std::shared_ptr<const Data>;

    // Captures this object's rect transform and `camera` (rays go through it, without end).
    void Initialize(platform::Ref<platform::Camera> camera);
    void ManualLateUpdateForClearInputs();

    bool hasInput() const { return !_inputsSincePrevManualUpdate.empty(); }
    // Oldest first; a live view that grows with each event and empties on the next clear.
    const std::deque<DataRef>& allInputsSincePrevManualUpdate() const { return _inputsSincePrevManualUpdate; }
    // The oldest record since the last clear (left in the queue), else a new None record.
    DataRef latestLevelInput() const;

    void OnBeginDrag(platform::PointerEventData& eventData) override;
    void OnDrag(platform::PointerEventData& eventData) override;
    void OnEndDrag(platform::PointerEventData& eventData) override;
    void OnPointerClick(platform::PointerEventData& eventData) override;
    void OnPointerDown(platform::PointerEventData& eventData) override;
    void OnPointerUp(platform::PointerEventData& eventData) override;

    static void RegisterFields(platform::TypeBuilder<ScreenInput>& t);

private:
    void OnFireInput(EventType eventType, const platform::PointerEventData& eventData);
    DataRef Translate(EventType eventType, const platform::PointerEventData& eventData) const;
    static DataRef TranslateEmpty();
    bool ShowsDebugMarks() const { return _enabledDebugView && _hasDebugUi; }
    static void ShowMark(const platform::Ref<platform::RectTransform>& mark, bool shown);

    bool _enabledDebugView = false;
    platform::Ref<platform::RectTransform> _beginPositionMarkForDebug;
    platform::Ref<platform::RectTransform> _dragPositionMarkForDebug;
    bool _hasDebugUi = false;
    platform::Ref<platform::Camera> _camera;
    float _rayCastDistance = 0;
    platform::Ref<platform::RectTransform> _elementRect;
    std::deque<DataRef> _inputsSincePrevManualUpdate;
    bool _initialized = false;
};

}  // namespace Corvix::Scripts::Views::Ui
