/*
 * Groups the scene's references into game views and UI views, both held by value inside one
 * component. Callers go from the component to a group and from there to a single handle, and each
 * step returns a const reference, so nothing is copied and no handle can be replaced from outside.
 * The handles are filled through the RegisterFields tables.
 */
#pragma once
// The registry of every scene view the presenter drives, set in the scene file. It holds
// references only: it owns nothing, checks nothing and has no behaviour of its own. Its own
// transform is the target the presenter's camera tracker follows.

#include <vector>

#include "game/effects/CameraView.h"
#include "game/effects/DancersView.h"
#include "game/effects/PassFxView.h"
#include "game/effects/PropShooter.h"
#include "game/world/DebugLevelView.h"
#include "game/world/PlayerView.h"
#include "game/world/ShadowCamera.h"
#include "kit/views/FxView.h"
#include "kit/views/ui/ScreenInputPoller.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"

namespace platform {
// A forward declaration is enough because the tables are only declared here with a reference
// parameter; the registry header is needed just where they are defined.
template <class T>
class TypeBuilder;
}

// Const covers the handle, not the view behind it: a caller can move or switch a view through
// these accessors but cannot point the registry at another one. A field left unset is an empty
// Ref, so test it before use.
class GameViews final {
public:
    const platform::Ref<CameraView>& camera() const { return _camera; }
    const platform::Ref<platform::Transform>& levelRoot() const { return _levelRoot; }
    const platform::Ref<platform::Transform>& fxRoot() const { return _fxRoot; }
    const platform::Ref<Corvix::Scripts::Views::FxView>& completeFx() const { return _completeFx; }
    const platform::Ref<DebugLevelView>& debugLevelView() const { return _debugLevelView; }
    const platform::Ref<PlayerView>& playerView() const { return _playerView; }
    const platform::Ref<ShadowCamera>& shadowCamera() const { return _shadowCamera; }
    const platform::Ref<PassFxView>& passFx() const { return _passFx; }
    const platform::Ref<DancersView>& dancers() const { return _dancers; }
    // The list itself may be empty, and an entry is a handle like the others, so test each one as
    // well.
    const std::vector<platform::Ref<PropShooter>>& propShooters() const { return _propShooters; }
    const platform::Ref<Corvix::Scripts::Views::FxView>& hitFx() const { return _hitFx; }

    static void RegisterFields(platform::TypeBuilder<GameViews>& t);

private:
    platform::Ref<CameraView> _camera;
    platform::Ref<platform::Transform> _levelRoot;
    platform::Ref<platform::Transform> _fxRoot;
    platform::Ref<Corvix::Scripts::Views::FxView> _completeFx;
    platform::Ref<DebugLevelView> _debugLevelView;
    platform::Ref<PlayerView> _playerView;
    platform::Ref<ShadowCamera> _shadowCamera;
    platform::Ref<PassFxView> _passFx;
    platform::Ref<DancersView> _dancers;
    std::vector<platform::Ref<PropShooter>> _propShooters;
    platform::Ref<Corvix::Scripts::Views::FxView> _hitFx;
};

// The same rules hold as for GameViews: const access to handles that may be empty.
class UiViews final {
public:
    const platform::Ref<platform::Transform>& canvasRoot() const { return _canvasRoot; }
    const platform::Ref<Corvix::Scripts::Views::Ui::ScreenInputPoller>& playerInput() const {
        return _playerInput;
    }
    const platform::Ref<platform::CanvasGroup>& levelCompleteView() const { return _levelCompleteView; }
    const platform::Ref<platform::RawImage>& debugImage() const { return _debugImage; }

    static void RegisterFields(platform::TypeBuilder<UiViews>& t);

private:
    platform::Ref<platform::Transform> _canvasRoot;
    platform::Ref<Corvix::Scripts::Views::Ui::ScreenInputPoller> _playerInput;
    platform::Ref<platform::CanvasGroup> _levelCompleteView;
    platform::Ref<platform::RawImage> _debugImage;
};

// Room for scene-wide settings and templates; both are empty for now.
class Environments final {};
class Templates final {};

// The one component among these classes; the groups are plain values that live and die with it. A
// reference obtained through an accessor points into this object, so copy the Ref if it has to
// last longer than the component.
class ViewController final : public platform::Component {
public:
    const GameViews& gameViews() const { return _gameViews; }
    const UiViews& uiViews() const { return _uiViews; }
    const Environments& environments() const { return _environments; }
    const Templates& templates() const { return _templates; }

    static void RegisterFields(platform::TypeBuilder<ViewController>& t);

private:
    GameViews _gameViews;
    UiViews _uiViews;
    Environments _environments;
    Templates _templates;
};
