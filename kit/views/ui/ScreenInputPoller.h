#pragma once
// Latches the pointer events of one full-screen UI element into flags and vectors that game
// logic reads at its own pace and wipes with ClearInput. Between two clears every flag but
// `dragging` says whether its event arrived at least once; the vectors hold the latest event's
// values, (0, 0) when none arrived. `dragging` follows the gesture and survives clears.
//
// Normalised values divide screen pixels by the element's rectangle in UI units, chosen by the
// NormalizeBase, each axis clamped to [-1, 1]. Inert (every event ignored) until Initialize.
// Handlers and ClearInput allocate nothing.

#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectTransform.h"

namespace Corvix::Scripts::Views::Ui {

class ScreenInputPoller final : public platform::Behaviour,
                                public platform::IBeginDragHandler,
                                public platform::IDragHandler,
                                public platform::IEndDragHandler,
                                public platform::IPointerClickHandler,
                                public platform::IPointerDownHandler,
                                public platform::IPointerUpHandler {
public:
    enum class NormalizeBase : int { ScreenWidth = 0, ScreenHeight = 1, ScreenSize = 2 };

    // Captures this object's rect transform (none when it has a plain transform: the normalised
    // vectors then stay (0, 0)) and the base. Call before the element receives pointer events.
    void Initialize(NormalizeBase normalizeBase = NormalizeBase::ScreenWidth);
    void ClearInput();

    // The element's rectangle in its local UI units, read afresh; all zero without a rectangle.
    platform::Rect rect() const;

    bool beginDrag() const { return _beginDrag; }
    bool drag() const { return _drag; }
    bool endDrag() const { return _endDrag; }
    bool dragging() const { return _dragging; }
    bool pointerClick() const { return _pointerClick; }
    bool pointerDown() const { return _pointerDown; }
    bool pointerUp() const { return _pointerUp; }
    platform::Vector2 normalizedDelta() const { return _normalizedDelta; }
    platform::Vector2 dragVector() const { return _dragVector; }
    platform::Vector2 normalizedDragVector() const { return _normalizedDragVector; }
    platform::Vector2 screenPosition() const { return _screenPosition; }

    void OnBeginDrag(platform::PointerEventData& eventData) override;
    void OnDrag(platform::PointerEventData& eventData) override;
    void OnEndDrag(platform::PointerEventData& eventData) override;
    void OnPointerClick(platform::PointerEventData& eventData) override;
    void OnPointerDown(platform::PointerEventData& eventData) override;
    void OnPointerUp(platform::PointerEventData& eventData) override;

private:
    float GetNormalizeBaseWidth() const;
    float GetNormalizeBaseHeight() const;

    platform::Ref<platform::RectTransform> _elementRect;
    bool _beginDrag = false;
    bool _drag = false;
    bool _endDrag = false;
    bool _dragging = false;
    bool _pointerClick = false;
    bool _pointerDown = false;
    bool _pointerUp = false;
    platform::Vector2 _normalizedDelta;
    platform::Vector2 _dragVector;
    platform::Vector2 _normalizedDragVector;
    platform::Vector2 _screenPosition;
    NormalizeBase _normalizeBase = NormalizeBase::ScreenWidth;
    bool _initialized = false;
};

}  // namespace Corvix::Scripts::Views::Ui
