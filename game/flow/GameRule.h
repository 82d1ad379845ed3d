#pragma once
// The game's rule: until the first completion a failed level is replayed; from then on every
// finished level moves on. The game has no end.

#include "kit/game_cycles/IGameRule.h"

class GameRule final : public Corvix::Scripts::GameCycles::IGameRule {
public:
    void Initialize() override;
    void SetupLevel(Corvix::Scripts::Models::ILevelModel* model) override;
    void StartLevel() override;
    void CompleteLevel() override;
    void FailLevel() override;
    bool isPlayingLevel() const override { return _playing; }
    bool isCompletedLevel() const override { return _completed; }
    bool canPlayNextLevel() const override { return _canPlayNextLevel; }
    bool isEndGame() const override { return false; }
    int completedCount() const { return _completedCount; }

private:
    bool _playing = false;
    bool _completed = false;
    bool _canPlayNextLevel = false;
    int _completedCount = 0;
};
