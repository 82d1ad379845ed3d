#include "game/flow/GameScene.h"

#include "debug/DebugMenu.h"
#include "kit/utils/CoroutineDelegator.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace platform;
using Corvix::Scripts::GameCycles::GameCycle;
using Corvix::Scripts::Models::ILevelModel;
using Corvix::Scripts::Utils::CoroutineDelegator;

void GameScene::RegisterFields(TypeBuilder<GameScene>& t) {
    t.Field("_viewController", &GameScene::_viewController)
        .Field("_levelModels", &GameScene::_levelModels)
        .Field("_adManager", &GameScene::_adManager)
        .Field("_debugParameters", &GameScene::_debugParameters);
}

void GameScene::Start() {
    // The menu starts closed; its hidden command listens from now on.
    if (_viewController) {
        Ref<DebugMenu> menu = DebugMenu::Instantiate(_viewController->uiViews().canvasRoot());
        if (menu)
            menu->Initialize(_adManager);
    }
    Application::targetFrameRate(TargetFrameRate);
    // Truncated, as a render target has whole pixels; the host upscales it to the window.
    const int width = static_cast<int>(static_cast<float>(Screen::width()) * RenderScale);
    const int height = static_cast<int>(static_cast<float>(Screen::height()) * RenderScale);
    Screen::SetResolution(width, height, true);
    StartRoutine(CoMain());
}

Routine GameScene::CoMain() {
    if (!_viewController) {
        Log::Error("[GameScene] the game cannot start: _viewController is not set");
        co_return;
    }
    _rule = std::make_unique<GameRule>();
    CoroutineDelegator delegator(*this);
    _presenter = std::make_unique<Presenter>(*_viewController, delegator, _debugParameters);
    std::vector<ILevelModel*> models;
    models.reserve(_levelModels.size());
    for (const Ref<LevelModel>& model : _levelModels)
        models.push_back(model.get());
    _cycle = std::make_unique<GameCycle>(*_rule, *_presenter, std::move(models));
    _cycle->Initialize();
    _debugShortcut = std::make_unique<Corvix::Scripts::Debugs::DebugShortcut>(*_rule);
    _initialized = true;
    // The loop never ends in this game; should a rule end it, it starts over. A loop that ends
    // in the frame it started (nothing to play) would only spin, so it is not restarted.
    while (true) {
        const int startFrame = Time::frameCount();
        Routine loop = _cycle->CoPlay();
        co_yield std::move(loop);
        if (Time::frameCount() == startFrame) {
            Log::Error("[GameScene] the level loop ended in the frame it started: not restarted");
            co_return;
        }
    }
}

void GameScene::Update() {
    if (!_initialized)
        return;
    _cycle->ManualUpdate();
    _debugShortcut->ManualUpdate();
}

void GameScene::FixedUpdate() {
    if (_initialized)
        _cycle->ManualFixedUpdate();
}

void GameScene::LateUpdate() {
    if (_initialized)
        _cycle->ManualLateUpdate();
}
