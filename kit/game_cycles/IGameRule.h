#pragma once

#include "kit/models/ILevelModel.h"

namespace Corvix::Scripts::GameCycles {

// Where the level stands; the loop reads it, the presenter's physics step changes it.
class IGameRule {
public:
    virtual ~IGameRule() = default;
    virtual void Initialize() = 0;
    virtual void SetupLevel(Models::ILevelModel* model) = 0;
    virtual void StartLevel() = 0;
    virtual void CompleteLevel() = 0;
    virtual void FailLevel() = 0;
    virtual bool isPlayingLevel() const = 0;
    virtual bool isCompletedLevel() const = 0;
    virtual bool canPlayNextLevel() const = 0;
    virtual bool isEndGame() const = 0;
};

}  // namespace Corvix::Scripts::GameCycles
