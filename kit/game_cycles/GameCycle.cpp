#include "kit/game_cycles/GameCycle.h"

#include <functional>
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

    // A failed setup moves straight on to the next level. Only once every level has failed in
    // turn (a list with nothing playable) are further attempts paced to one per frame, so such a
    // list cannot spin inside one frame.
    int failuresInARow = 0;
    int lastFailedAttemptFrame = -1;
    while (true) {
        if (failuresInARow >= levelCount && lastFailedAttemptFrame == platform::Time::frameCount())
            co_yield nullptr;
        const int attemptFrame = platform::Time::frameCount();
        auto setupError = std::make_shared<bool>(false);
        Models::ILevelModel* model = _models[static_cast<std::size_t>(levelIdx)];
        _gameRule.SetupLevel(model);
        // Named, not a temporary of the co_yield expression: GCC 12 destroys such temporaries
        // before the routine resumes, and the flag would then be read from freed memory.
        std::function<void()> onError = [setupError] { *setupError = true; };
        Routine setup = _presenter.CoSetupLevel(model, onError);
        co_yield std::move(setup);

        if (*setupError) {
            Log::Error(Str("[GameCycle] level ", levelIdx, " could not be set up; trying the next one"));
            _presenter.DisposeLevel();
            levelIdx = (levelIdx + 1) % levelCount;
            ++failuresInARow;
            lastFailedAttemptFrame = attemptFrame;
            continue;
        }
        failuresInARow = 0;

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
