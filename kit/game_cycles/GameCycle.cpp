#include "kit/game_cycles/GameCycle.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Corvix::Scripts::GameCycles {

using platform::Log;
using platform::Routine;
using platform::Str;

GameCycle::GameCycle(IGameRule& gameRule, IPresenter& presenter, std::vector<Models::ILevelModel*> models)
    : _gameRule(gameRule), _presenter(presenter), _models(std::move(models)) {}

void GameCycle::Initialize() {
    _gameRule.Initialize();
    _presenter.Initialize(_gameRule);
    _initialized = true;
}

Routine GameCycle::CoPlay() {
    co_yield _presenter.CoOnStartGame();

    const int levelCount = static_cast<int>(_models.size());
    int levelIdx = 0;
    if (levelCount == 0) {
        Log::Error("[GameCycle] the level list is empty: there is nothing to play");
        co_return;
    }

    // A list in which no level sets up would otherwise spin inside one frame; failed attempts
    // are paced to at most one per frame.
    int lastFailedAttemptFrame = -1;
    while (true) {
        if (lastFailedAttemptFrame == platform::Time::frameCount())
            co_yield nullptr;
        const int attemptFrame = platform::Time::frameCount();
        auto setupError = std::make_shared<bool>(false);
        Models::ILevelModel* model = _models[static_cast<std::size_t>(levelIdx)];
        _gameRule.SetupLevel(model);
        co_yield _presenter.CoSetupLevel(model, [setupError] { *setupError = true; });

        if (*setupError) {
            Log::Error(Str("[GameCycle] level ", levelIdx, " could not be set up; trying the next one"));
            _presenter.DisposeLevel();
            levelIdx = (levelIdx + 1) % levelCount;
            lastFailedAttemptFrame = attemptFrame;
            continue;
        }
        lastFailedAttemptFrame = -1;

        _gameRule.StartLevel();
        co_yield _presenter.CoOnStartLevel();

        while (_gameRule.isPlayingLevel())
            co_yield nullptr;

        if (_gameRule.isCompletedLevel()) {
            co_yield _presenter.CoOnCompleteLevel();
        } else {
            co_yield _presenter.CoOnFailLevel();
        }

        if (_gameRule.canPlayNextLevel())
            levelIdx = (levelIdx + 1) % levelCount;
        _presenter.DisposeLevel();

        if (_gameRule.isEndGame()) {
            _presenter.Dispose();
            co_return;
        }
    }
}

void GameCycle::ManualUpdate() {
    if (_initialized)
        _presenter.ManualUpdate(platform::Time::deltaTime());
}

void GameCycle::ManualFixedUpdate() {
    if (_initialized)
        _presenter.ManualFixedUpdate(platform::Time::fixedDeltaTime());
}

void GameCycle::ManualLateUpdate() {
    if (_initialized)
        _presenter.ManualLateUpdate();
}

}  // namespace Corvix::Scripts::GameCycles
