#pragma once
// The game scene's per-frame hook for debug key bindings over the game rule. It binds none: its
// update is empty and it never changes the rule.

#include "kit/game_cycles/IGameRule.h"

namespace Corvix::Scripts::Debugs {

class DebugShortcut {
public:
    // `rule` must outlive the shortcut.
    explicit DebugShortcut(GameCycles::IGameRule& rule) : _rule(rule) {}

    // Called every frame after the game cycle's update.
    void ManualUpdate() {}

    const GameCycles::IGameRule& rule() const { return _rule; }

private:
    GameCycles::IGameRule& _rule;
};

}  // namespace Corvix::Scripts::Debugs
