#pragma once
// The level loop over an abstract rule and presenter. Knows nothing of walls or players.

#include <vector>

#include "kit/game_cycles/IGameRule.h"
#include "kit/game_cycles/IPresenter.h"
#include "kit/models/ILevelModel.h"
#include "platform/routines/Routine.h"

namespace Corvix::Scripts::GameCycles {

class GameCycle {
public:
    // The rule and the presenter must outlive the cycle. The list is copied: models added to
    // or removed from the caller's list later do not reach a running loop.
    GameCycle(IGameRule& gameRule, IPresenter& presenter, std::vector<Models::ILevelModel*> models);

    void Initialize();
    // The level-loop routine; run it on the scheduler (nothing happens until it is stepped).
    platform::Routine CoPlay();
    void ManualUpdate();
    void ManualFixedUpdate();
    void ManualLateUpdate();

private:
    IGameRule& _gameRule;
    IPresenter& _presenter;
    const std::vector<Models::ILevelModel*> _models;
    bool _initialized = false;
};

}  // namespace Corvix::Scripts::GameCycles
