#pragma once
// The game's entry: placed once in the game scene. On start it sets the frame rate and the
// render resolution, builds the rule, the presenter and the level loop, and runs the loop for
// as long as the scene lives. It is the one place where the engine's frame, physics-step and
// late-frame callbacks enter the game logic; until the loop is built they reach nothing.

#include <memory>
#include <vector>

#include "ads/AdManager.h"
#include "game/flow/DebugParameters.h"
#include "game/flow/GameRule.h"
#include "game/flow/LevelModel.h"
#include "game/flow/Presenter.h"
#include "game/flow/ViewController.h"
#include "kit/debugs/DebugShortcut.h"
#include "kit/game_cycles/GameCycle.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class GameScene final : public platform::Behaviour {
public:
    static constexpr int TargetFrameRate = 60;
    static constexpr float RenderScale = 0.75f;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Null until the loop is built (the first frame's start-up).
    const Presenter* presenter() const { return _presenter.get(); }
    Corvix::Scripts::GameCycles::GameCycle* cycle() const { return _cycle.get(); }
    const GameRule* rule() const { return _rule.get(); }
    bool initialized() const { return _initialized; }

    static void RegisterFields(platform::TypeBuilder<GameScene>& t);

private:
    platform::Routine CoMain();

    platform::Ref<ViewController> _viewController;
    std::vector<platform::Ref<LevelModel>> _levelModels;
    // Only the debug menu uses it.
    platform::Ref<AdManager::AdManager> _adManager;
    DebugParameters _debugParameters;
    bool _initialized = false;
    std::unique_ptr<GameRule> _rule;
    std::unique_ptr<Presenter> _presenter;
    std::unique_ptr<Corvix::Scripts::GameCycles::GameCycle> _cycle;
    std::unique_ptr<Corvix::Scripts::Debugs::DebugShortcut> _debugShortcut;
};
