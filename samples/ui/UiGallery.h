#pragma once
// Drives the UI gallery (Scenes/UiGallery): wires the widgets, paints the three button tints as
// swatches, loops the fade view, follows the pointer on the touch pad with a marker and a trail
// of dots, lights the round raycast target while it is pressed, and puts the debug menu on
// the canvas. What the pointer does is reported as "gallery" events (--events).

#include <vector>

#include "ads/AdManager.h"
#include "kit/views/ui/ButtonView.h"
#include "kit/views/ui/FadeView.h"
#include "kit/views/ui/ScreenInputPoller.h"
#include "kit/views/ui/TextView.h"
#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class UiGallery final : public platform::Behaviour {
public:
    void Start() override;
    void Update() override;

    int clicks() const { return _clicks; }

    static void RegisterFields(platform::TypeBuilder<UiGallery>& t);

private:
    void PaintSwatches();
    void FollowPad();
    void WatchTarget();
    void DropDot(platform::Vector2 screen);
    platform::Routine CoFadeLoop();

    platform::Ref<platform::Transform> _canvasRoot;
    platform::Ref<AdManager::AdManager> _adManager;
    platform::Ref<Corvix::Scripts::Views::Ui::ButtonView> _countButton;
    platform::Ref<Corvix::Scripts::Views::Ui::ButtonView> _toggleButton;
    platform::Ref<platform::Button> _switchedButton;
    platform::Ref<Corvix::Scripts::Views::Ui::TextView> _clicksText;
    platform::Ref<platform::Button> _tintSource;
    platform::Ref<platform::Image> _normalSwatch;
    platform::Ref<platform::Image> _pressedSwatch;
    platform::Ref<platform::Image> _disabledSwatch;
    platform::Ref<Corvix::Scripts::Views::Ui::FadeView> _fadeView;
    float _fadeSeconds = 1;
    platform::Ref<Corvix::Scripts::Views::Ui::ScreenInputPoller> _pad;
    platform::Ref<platform::RectTransform> _marker;
    std::vector<platform::Ref<platform::RectTransform>> _trail;
    platform::Ref<Corvix::Scripts::Views::Ui::TextView> _padText;
    platform::Ref<Corvix::Scripts::Views::Ui::ScreenInputPoller> _target;
    platform::Ref<platform::Image> _targetLight;
    platform::Color _targetIdleColor{0.25f, 0.25f, 0.3f, 1};
    platform::Color _targetHitColor{0.2f, 0.85f, 0.35f, 1};

    int _clicks = 0;
    std::size_t _nextDot = 0;
    platform::Vector2 _lastDot;
    bool _hasDot = false;
};
