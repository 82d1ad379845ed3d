#pragma once

#include <functional>

#include "kit/game_cycles/IGameRule.h"
#include "kit/models/ILevelModel.h"
#include "platform/routines/Routine.h"

namespace Corvix::Scripts::GameCycles {

// Shows the level loop. Every Co… routine is run to its end by the loop.
class IPresenter {
public:
    virtual ~IPresenter() = default;
    virtual void Initialize(IGameRule& gameRule) = 0;
    virtual void Dispose() = 0;
    // Calls `onError` (no arguments) when the level cannot be set up.
    virtual platform::Routine CoSetupLevel(Models::ILevelModel* model, std::function<void()> onError) = 0;
    virtual void DisposeLevel() = 0;
    virtual platform::Routine CoOnStartGame() = 0;
    virtual platform::Routine CoOnStartLevel() = 0;
    virtual platform::Routine CoOnCompleteLevel() = 0;
    virtual platform::Routine CoOnFailLevel() = 0;
    virtual void ManualUpdate(float deltaTime) = 0;
    virtual void ManualFixedUpdate(float fixedDeltaTime) = 0;
    virtual void ManualLateUpdate() = 0;
};

}  // namespace Corvix::Scripts::GameCycles
