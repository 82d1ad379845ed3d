/*
 * Ties the serialized field names of the view registry to its private members, one function per
 * class, so the references set in the scene reach them by name. ViewController's own table lists
 * whole GameViews and UiViews objects; the single references are named in the tables of those two
 * classes.
 */
#include "game/flow/ViewController.h"

#include "platform/assets/TypeRegistry.h"

// The string is the key used by stored data and the member pointer is where the value goes, so a
// key has to change together with the data that uses it.
void GameViews::RegisterFields(platform::TypeBuilder<GameViews>& t) {
    t.Field("_camera", &GameViews::_camera)
        .Field("_levelRoot", &GameViews::_levelRoot)
        .Field("_fxRoot", &GameViews::_fxRoot)
        .Field("_completeFx", &GameViews::_completeFx)
        .Field("_debugLevelView", &GameViews::_debugLevelView)
        .Field("_playerView", &GameViews::_playerView)
        .Field("_shadowCamera", &GameViews::_shadowCamera)
        .Field("_passFx", &GameViews::_passFx)
        .Field("_dancers", &GameViews::_dancers)
        .Field("_propShooters", &GameViews::_propShooters)
        .Field("_hitFx", &GameViews::_hitFx);
}

void UiViews::RegisterFields(platform::TypeBuilder<UiViews>& t) {
    t.Field("_canvasRoot", &UiViews::_canvasRoot)
        .Field("_playerInput", &UiViews::_playerInput)
        .Field("_levelCompleteView", &UiViews::_levelCompleteView)
        .Field("_debugImage", &UiViews::_debugImage);
}

void ViewController::RegisterFields(platform::TypeBuilder<ViewController>& t) {
    t.Field("_gameViews", &ViewController::_gameViews)
        .Field("_uiViews", &ViewController::_uiViews)
        .Field("_environments", &ViewController::_environments)
        .Field("_templates", &ViewController::_templates);
}
