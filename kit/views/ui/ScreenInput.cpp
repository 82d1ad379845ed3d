/*
 * Six pointer handlers hand their event type to OnFireInput, which has Translate build a record
 * and appends it to one queue. Readers look at the queue without removing anything; only
 * ManualLateUpdateForClearInputs empties it. The owner should therefore clear after the frame's
 * consumers have read, since without clears the queue keeps growing and latestLevelInput keeps
 * returning the same old record. The drag handlers also move the debug marks once their event has
 * been recorded.
 */
#include "kit/views/ui/ScreenInput.h"

#include <limits>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/InputModule.h"
#include "platform/physics/Physics.h"
#include "platform/ui/PointerEventData.h"

using namespace platform;

namespace Corvix::Scripts::Views::Ui {
namespace {

// Gives half the ratio, kept within -1 to 1: a delta of 100 on a width of 400 yields 0.125, and
// the limit is reached only when the delta is twice the size.
float ClampedHalfRatio(float value, float divisor) {
    if (divisor == 0)
        return 0;  // no rectangle, or one of zero size: nothing to divide by
    return Mathf::Clamp(value / divisor * 0.5f, -1.0f, 1.0f);
}

}  // namespace

void ScreenInput::RegisterFields(TypeBuilder<ScreenInput>& t) {
    t.Field("_enabledDebugView", &ScreenInput::_enabledDebugView)
        .Field("_beginPositionMarkForDebug", &ScreenInput::_beginPositionMarkForDebug)
        .Field("_dragPositionMarkForDebug", &ScreenInput::_dragPositionMarkForDebug);
}

void ScreenInput::Initialize(Ref<Camera> camera) {
    // The cast gives null for an object with a plain transform; Translate then reports a
    // normalised delta of (0, 0).
    _elementRect = Ref<RectTransform>(dynamic_cast<RectTransform*>(&transform()));
    _camera = camera;
    // Without a camera there is no ray: records say "nothing hit" rather than being dropped.
    if (!_camera)
        Log::Error(Str("[ScreenInput] '", sceneObject().name(),
                       "' was given no camera: pointer events are recorded without a ray cast"));
    _rayCastDistance = std::numeric_limits<float>::infinity();
    // Both marks are required because the begin and drag handlers use theirs without testing it
    // again.
    _hasDebugUi = _beginPositionMarkForDebug && _dragPositionMarkForDebug;
    if (_hasDebugUi) {
        ShowMark(_beginPositionMarkForDebug, false);
        ShowMark(_dragPositionMarkForDebug, false);
    }
    // Events that arrive before this is set are dropped by OnFireInput, not kept for later.
    _initialized = true;
}

void ScreenInput::ManualLateUpdateForClearInputs() {
    // Empties the very deque that allInputsSincePrevManualUpdate exposes, so it must not be called
    // while a consumer is looping over it.
    _inputsSincePrevManualUpdate.clear();
}

// If a press and a release are queued in the same frame, this returns the press; the release is
// reached through the full list. The result is never null, so callers can read eventType straight
// away.
ScreenInput::DataRef ScreenInput::latestLevelInput() const {
    if (!_inputsSincePrevManualUpdate.empty())
        return _inputsSincePrevManualUpdate.front();
    return TranslateEmpty();
}

void ScreenInput::ShowMark(const Ref<RectTransform>& mark, bool shown) {
    if (mark)
        mark->sceneObject().SetActive(shown);
}

void ScreenInput::OnBeginDrag(PointerEventData& eventData) {
    OnFireInput(EventType::BeginDrag, eventData);
    if (!ShowsDebugMarks())
        return;
    ShowMark(_beginPositionMarkForDebug, true);
    // The mark goes where the pointer was pressed, which can differ from where it is when the drag
    // is reported.
    _beginPositionMarkForDebug->position(Vector3(eventData.pressPosition.x, eventData.pressPosition.y, 0));
}

void ScreenInput::OnDrag(PointerEventData& eventData) {
    OnFireInput(EventType::Drag, eventData);
    if (!ShowsDebugMarks())
        return;
    ShowMark(_dragPositionMarkForDebug, true);
    _dragPositionMarkForDebug->position(Vector3(eventData.position.x, eventData.position.y, 0));
}

void ScreenInput::OnEndDrag(PointerEventData& eventData) {
    OnFireInput(EventType::EndDrag, eventData);
    if (!ShowsDebugMarks())
        return;
    ShowMark(_beginPositionMarkForDebug, false);
    ShowMark(_dragPositionMarkForDebug, false);
}

void ScreenInput::OnPointerClick(PointerEventData& eventData) {
    OnFireInput(EventType::PointerClick, eventData);
}

void ScreenInput::OnPointerDown(PointerEventData& eventData) {
    OnFireInput(EventType::PointerDown, eventData);
}

void ScreenInput::OnPointerUp(PointerEventData& eventData) {
    OnFireInput(EventType::PointerUp, eventData);
}

void ScreenInput::OnFireInput(EventType eventType, const PointerEventData& eventData) {
    if (!_initialized)
        return;
    if (DataRef record = Translate(eventType, eventData))
        _inputsSincePrevManualUpdate.push_back(std::move(record));
}

// Takes the event's values and the ray's result at the moment the event arrives, so a record does
// not change if the camera or the scene moves later.
ScreenInput::DataRef ScreenInput::Translate(EventType eventType, const PointerEventData& eventData) const {
    RaycastHit hitRecord;
    bool hit = false;
    if (_camera) {
        const InputModule* input = InputModule::Current();
        // The ray follows the input module's primary pointer and falls back to the event's
        // position only when no module is current. The record's position field is the event's in
        // both cases.
        const Vector2 pointer = input ? input->primaryPosition() : eventData.position;
        Vector3 origin, direction;
        _camera->ScreenPointToRay(pointer, origin, direction);
        hit = Physics::Raycast(origin, direction, hitRecord, _rayCastDistance);
    }
    const Rect r = _elementRect ? _elementRect->rect() : Rect();
    const Vector2 normalized(
        ClampedHalfRatio(eventData.delta.x, r.width),
        ClampedHalfRatio(eventData.delta.y, _elementRect ? _elementRect->rect().height : 0));
    // When hit is false, raycastHit describes no contact, so consumers have to test hit first.
    return std::make_shared<const Data>(eventType, eventData.delta, normalized, eventData.position,
                                        eventData.pressPosition, hitRecord, hit);
}

ScreenInput::DataRef ScreenInput::TranslateEmpty() {
    return std::make_shared<const Data>(EventType::None, Vector2(), Vector2(), Vector2(), Vector2(),
                                        RaycastHit{}, false);
}

}  // namespace Corvix::Scripts::Views::Ui
