/*
 * Keeps level progress in flags; Initialize and FailLevel leave _canPlayNextLevel and
 * _completedCount alone, so one completion unlocks moving on for good.
 */
#include "game/flow/GameRule.h"

void GameRule::Initialize() {
    _playing = false;
    _completed = false;
}

void GameRule::SetupLevel(Corvix::Scripts::Models::ILevelModel*) {}

void GameRule::StartLevel() {
    _playing = true;
    _completed = false;
}

void GameRule::CompleteLevel() {
    _playing = false;
    _completed = true;
    _canPlayNextLevel = true;
    _completedCount += 1;
}

void GameRule::FailLevel() {
    _playing = false;
}
