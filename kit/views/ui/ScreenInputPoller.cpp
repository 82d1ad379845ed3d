/*
 * Handlers write straight into shared fields with no queue, so a later event overwrites the values
 * of an earlier one and the order of events is lost. All six event kinds set the one screen
 * position, while only drag events fill the normalised vectors. Game logic reads the fields and
 * then calls ClearInput; until it does, old events still read as present.
 */
#include "kit/views/ui/ScreenInputPoller.h"

#include "platform/core/Log.h"
#include "platform/ui/PointerEventData.h"

using namespace platform;

namespace Corvix::Scripts::Views::Ui {
namespace {

// A rectangle of zero size (mid-layout, or no rectangle at all) gives 0, not an infinity.
float ClampedRatio(float value, float divisor) {
    if (divisor == 0)
        return 0;
    // A drag of 150 on a base of 300 gives 0.5, and one of 450 is held at 1.
    return Mathf::Clamp(value / divisor, -1.0f, 1.0f);
}

}  // namespace

void ScreenInputPoller::Initialize(NormalizeBase normalizeBase) {
    _elementRect = Ref<RectTransform>(dynamic_cast<RectTransform*>(&transform()));
    if (!_elementRect)
        Log::Error(Str("[ScreenInputPoller] '", sceneObject().name(),
                       "' has no rect transform: drags are reported without normalised values"));
    _normalizeBase = normalizeBase;
    _initialized = true;
}

// Leaves _dragging alone, as a gesture can span many clears, and keeps the setup made by
// Initialize.
void ScreenInputPoller::ClearInput() {
    _beginDrag = false;
    _drag = false;
    _endDrag = false;
    _pointerClick = false;
    _pointerDown = false;
    _pointerUp = false;
    _normalizedDelta = Vector2();
    _screenPosition = Vector2();
    _dragVector = Vector2();
    _normalizedDragVector = Vector2();
}

Rect ScreenInputPoller::rect() const {
    return _elementRect ? _elementRect->rect() : Rect();
}

// On an element of 1920 by 1080, ScreenWidth divides both axes by 1920, ScreenHeight divides both
// by 1080, and ScreenSize divides x by 1920 and y by 1080.
float ScreenInputPoller::GetNormalizeBaseWidth() const {
    return _normalizeBase == NormalizeBase::ScreenHeight ? rect().height : rect().width;
}

float ScreenInputPoller::GetNormalizeBaseHeight() const {
    return _normalizeBase == NormalizeBase::ScreenHeight || _normalizeBase == NormalizeBase::ScreenSize
               ? rect().height
               : rect().width;
}

void ScreenInputPoller::OnBeginDrag(PointerEventData& eventData) {
    if (!_initialized)
        return;
    _dragging = true;
    _beginDrag = true;
    _screenPosition = eventData.position;
}

void ScreenInputPoller::OnDrag(PointerEventData& eventData) {
    if (!_initialized)
        return;
    // Set here as well as in OnBeginDrag, so a drag whose beginning was ignored before Initialize
    // still counts.
    _dragging = true;
    _drag = true;
    const float w = GetNormalizeBaseWidth();
    const float h = GetNormalizeBaseHeight();
    _screenPosition = eventData.position;
    _normalizedDelta = Vector2(ClampedRatio(eventData.delta.x, w), ClampedRatio(eventData.delta.y, h));
    // Measured from the press point, not from the previous event: pressed at x 100 and now at 250,
    // the vector has x 150, however many drag events came between.
    _dragVector = eventData.position - eventData.pressPosition;
    _normalizedDragVector = Vector2(ClampedRatio(_dragVector.x, w), ClampedRatio(_dragVector.y, h));
}

void ScreenInputPoller::OnEndDrag(PointerEventData& eventData) {
    if (!_initialized)
        return;
    _endDrag = true;
    // Falls at once while _endDrag stays up until the clear, so after a quick drag a reader may
    // find beginDrag and endDrag both true and dragging false.
    _dragging = false;
    _screenPosition = eventData.position;
    _dragVector = eventData.position - eventData.pressPosition;
}

// Clicks, presses and releases update the position only; the drag vectors keep what they held.
void ScreenInputPoller::OnPointerClick(PointerEventData& eventData) {
    if (!_initialized)
        return;
    _pointerClick = true;
    _screenPosition = eventData.position;
}

void ScreenInputPoller::OnPointerDown(PointerEventData& eventData) {
    if (!_initialized)
        return;
    _pointerDown = true;
    _screenPosition = eventData.position;
}

void ScreenInputPoller::OnPointerUp(PointerEventData& eventData) {
    if (!_initialized)
        return;
    _pointerUp = true;
    _screenPosition = eventData.position;
}

}  // namespace Corvix::Scripts::Views::Ui
