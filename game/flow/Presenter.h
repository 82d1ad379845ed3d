#pragma once
// The game's presenter: turns the rule's state into what is seen. It sets a level up from its
// LevelModel (template "LevelViews/" + name under the level root), runs the start pause, plays
// each physics step (walls, camera, drag to motion time, passes and their bursts, completion
// before hit), and runs the completion and failure sequences. Every view is reached through the
// ViewController; the presenter owns only the level instance.
//
// Game events go to the event log (kinds "level", "pass", "hit", "sequence"); a physics step
// allocates nothing except on a hit.

#include <functional>
#include <string>

#include "game/flow/DebugParameters.h"
#include "game/flow/GameRule.h"
#include "game/flow/ViewController.h"
#include "game/world/LevelView.h"
#include "kit/game_cycles/IPresenter.h"
#include "kit/presentations/CameraTracker.h"
#include "kit/utils/CoroutineDelegator.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

class Presenter final : public Corvix::Scripts::GameCycles::IPresenter {
public:
    // The parameters must outlive the presenter; the registry is held by a checked handle. Reads
    // the camera's position now: that is the camera's home for every level.
    Presenter(ViewController& vc, Corvix::Scripts::Utils::CoroutineDelegator coDelegator,
              const DebugParameters& debugParameters);

    // Works only with a GameRule; any other rule leaves the presenter without one (no outcomes).
    void Initialize(Corvix::Scripts::GameCycles::IGameRule& gameRule) override;
    void Dispose() override;
    // Does all its work in its first step and never waits.
    platform::Routine CoSetupLevel(Corvix::Scripts::Models::ILevelModel* model,
                                   std::function<void()> onError) override;
    void DisposeLevel() override;
    platform::Routine CoOnStartGame() override;
    platform::Routine CoOnStartLevel() override;
    platform::Routine CoOnCompleteLevel() override;
    platform::Routine CoOnFailLevel() override;
    void ManualUpdate(float deltaTime) override;
    void ManualFixedUpdate(float fixedDeltaTime) override;
    void ManualLateUpdate() override;

    // Read-only views for tools and the autoplay bot.
    float motionTime() const { return _motionTime; }
    int passCount() const { return _passCount; }
    platform::Ref<LevelView> level() const { return _level; }
    bool setupLevel() const { return _setupLevel; }
    bool started() const { return _started; }

    static constexpr float DragToMotionTime = 0.3f;
    static constexpr float WallSpeed = 4.0f;

private:
    void OnDrawGizmo() {}
    void FailSetup(const char* message, const std::function<void()>& onError);
    void Hit();
    void Pass(const GateView& gate);

    const platform::Ref<ViewController> _vc;
    Corvix::Scripts::Utils::CoroutineDelegator _coDelegator;
    Corvix::Scripts::Presentations::CameraTracker _camera;
    const DebugParameters& _debugParameters;
    const platform::Vector3 _cameraPositionAtStart;
    GameRule* _rule = nullptr;
    bool _setupLevel = false;
    bool _started = false;
    platform::Ref<LevelView> _level;
    float _motionTime = 0;
    int _passCount = 0;
    // The LevelModel's template name, for the event log.
    std::string _levelName;
};
