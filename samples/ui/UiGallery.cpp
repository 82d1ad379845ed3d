/*
 * Wires up the demo widgets and shows what they report. Start attaches the button actions, paints
 * the tint samples, prepares the two input areas, hides the marker and trail, and starts the debug
 * menu and the fade loop where their objects are set. From then on Update polls both input areas:
 * each handler reads the frame's input, reacts, and clears it last. Most widgets are optional, so
 * a scene may leave them out.
 */
#include "samples/ui/UiGallery.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "debug/DebugMenu.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

using namespace platform;
using Corvix::Scripts::Views::Ui::ScreenInputPoller;

namespace {

// A new dot of the trail once the pointer is this far (screen pixels) from the last one.
constexpr float kDotSpacingPixels = 40;

// snprintf cuts the text at 63 characters plus the terminator, so a long format is shortened and
// cannot overrun the buffer. The format must take exactly two floating-point values.
std::string Format(const char* format, float a, float b) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, static_cast<double>(a), static_cast<double>(b));
    return buffer;
}

}  // namespace

void UiGallery::RegisterFields(TypeBuilder<UiGallery>& t) {
    t.Field("_canvasRoot", &UiGallery::_canvasRoot)
        .Field("_adManager", &UiGallery::_adManager)
        .Field("_countButton", &UiGallery::_countButton)
        .Field("_toggleButton", &UiGallery::_toggleButton)
        .Field("_switchedButton", &UiGallery::_switchedButton)
        .Field("_clicksText", &UiGallery::_clicksText)
        .Field("_tintSource", &UiGallery::_tintSource)
        .Field("_normalSwatch", &UiGallery::_normalSwatch)
        .Field("_pressedSwatch", &UiGallery::_pressedSwatch)
        .Field("_disabledSwatch", &UiGallery::_disabledSwatch)
        .Field("_fadeView", &UiGallery::_fadeView)
        .Field("_fadeSeconds", &UiGallery::_fadeSeconds)
        .Field("_pad", &UiGallery::_pad)
        .Field("_marker", &UiGallery::_marker)
        .Field("_trail", &UiGallery::_trail)
        .Field("_padText", &UiGallery::_padText)
        .Field("_target", &UiGallery::_target)
        .Field("_targetLight", &UiGallery::_targetLight)
        .Field("_targetIdleColor", &UiGallery::_targetIdleColor)
        .Field("_targetHitColor", &UiGallery::_targetHitColor);
}

void UiGallery::Start() {
    if (_countButton)
        _countButton->Initialize([this] {
            // Counted first, so the event and the text both include this click: the first one
            // gives "1 click", the next "2 clicks".
            _clicks += 1;
            EventLog::Write("gallery", {{"what", "click"}, {"clicks", _clicks}});
            if (_clicksText)
                _clicksText->SetMessage("TextView: " + std::to_string(_clicks) +
                                        (_clicks == 1 ? " click" : " clicks"));
        });
    if (_toggleButton)
        _toggleButton->Initialize([this] {
            if (_switchedButton)
                _switchedButton->interactable(!_switchedButton->interactable());
        });
    PaintSwatches();
    if (_pad)
        _pad->Initialize(ScreenInputPoller::NormalizeBase::ScreenWidth);
    if (_target)
        _target->Initialize(ScreenInputPoller::NormalizeBase::ScreenWidth);
    if (_marker)
        _marker->sceneObject().SetActive(false);
    for (const Ref<RectTransform>& dot : _trail)
        if (dot)
            dot->sceneObject().SetActive(false);
    if (_targetLight)
        _targetLight->color(_targetIdleColor);
    if (_canvasRoot) {
        Ref<DebugMenu> menu = DebugMenu::Instantiate(_canvasRoot);
        if (menu)
            menu->Initialize(_adManager);
    }
    if (_fadeView)
        StartRoutine(CoFadeLoop());
}

// Start calls this once. It shows three button states side by side by asking the source button for
// the tint of each, without having to press or disable that button.
void UiGallery::PaintSwatches() {
    if (!_tintSource)
        return;
    const struct {
        Ref<Image> swatch;
        Button::State state;
    } rows[] = {{_normalSwatch, Button::State::Normal},
                {_pressedSwatch, Button::State::Pressed},
                {_disabledSwatch, Button::State::Disabled}};
    for (const auto& row : rows)
        if (row.swatch)
            row.swatch->color(_tintSource->TintOf(row.state));
}

// The view and the duration are copied when the routine begins, so changing the fields later does
// not affect a running loop. Each round yields the fade with false, then the one with true, one
// after the other.
Routine UiGallery::CoFadeLoop() {
    const Ref<Corvix::Scripts::Views::Ui::FadeView> view = _fadeView;
    const float seconds = _fadeSeconds;
    while (view) {
        Routine out = view->CoFade(false, seconds);
        co_yield std::move(out);
        if (!view)
            co_return;
        Routine in = view->CoFade(true, seconds);
        co_yield std::move(in);
    }
}

void UiGallery::Update() {
    FollowPad();
    WatchTarget();
}

void UiGallery::FollowPad() {
    if (!_pad)
        return;
    // A press counts as well as a drag, so a plain tap also moves the marker and may leave a dot.
    const bool moved = _pad->pointerDown() || _pad->beginDrag() || _pad->drag();
    if (moved) {
        const Vector2 p = _pad->screenPosition();
        if (_marker) {
            _marker->sceneObject().SetActive(true);
            _marker->position({p.x, p.y, 0});
        }
        DropDot(p);
        EventLog::Write("gallery", {{"what", "marker"}, {"x", p.x}, {"y", p.y}});
    }
    if (_pad->endDrag() && _padText) {
        const Vector2 v = _pad->dragVector();
        _padText->SetMessage(Format("Last drag: %+.0f, %+.0f px", v.x, v.y));
    }
    // Cleared only after everything above has read it; otherwise the same press or drag end would
    // be handled again in the next frame.
    _pad->ClearInput();
}

// The trail is a fixed set of dots used in turn. With five dots, the sixth drop takes index 5 % 5
// = 0 and moves the oldest dot to the new place, so nothing is created while dragging.
void UiGallery::DropDot(Vector2 screen) {
    if (_trail.empty())
        return;
    // The first dot is dropped wherever the pointer is, as there is no earlier one to measure
    // from. After that a step of (30, 20) is about 36 pixels and is skipped, while (30, 30) is
    // about 42 and leaves a dot.
    if (_hasDot && std::hypot(screen.x - _lastDot.x, screen.y - _lastDot.y) < kDotSpacingPixels)
        return;
    const Ref<RectTransform>& dot = _trail[_nextDot % _trail.size()];
    // The turn and the last position advance even if the slot is empty, so an empty slot leaves a
    // gap in the trail and does not hold it up.
    _nextDot += 1;
    _lastDot = screen;
    _hasDot = true;
    if (!dot)
        return;
    dot->sceneObject().SetActive(true);
    dot->position({screen.x, screen.y, 0});
}

void UiGallery::WatchTarget() {
    if (!_target)
        return;
    if (_target->pointerDown()) {
        EventLog::Write(
            "gallery",
            {{"what", "target"}, {"x", _target->screenPosition().x}, {"y", _target->screenPosition().y}});
        if (_targetLight)
            _targetLight->color(_targetHitColor);
    }
    // Tested after the press, so when both arrive in one frame the light ends in its idle colour.
    if (_target->pointerUp() && _targetLight)
        _targetLight->color(_targetIdleColor);
    _target->ClearInput();
}
