/*
 * Runs a level from setup to its end by joining the views, the camera and the rule. CoSetupLevel
 * builds the level, CoOnStartLevel opens play after a wait, and ManualFixedUpdate then moves
 * everything and decides between completion, a hit and passed walls. The decision reaches the rule
 * through CompleteLevel or FailLevel, while the CoOn routines show the result. _setupLevel lets
 * the physics step run at all, and _started additionally lets it judge the play. DisposeLevel must
 * come before the next setup, as CoSetupLevel overwrites _level without destroying the old object.
 */
#include "game/flow/Presenter.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/flow/LevelModel.h"
#include "platform/assets/Resources.h"
#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/routines/WaitInstructions.h"
#include "platform/tween/Tweens.h"

// The rule is held as the concrete GameRule rather than behind IGameRule: the play step calls
// CompleteLevel / FailLevel and the completion sequence reads completedCount, which the
// interface does not offer. Any other rule is refused at Initialize instead of cast later.

using namespace platform;
using Corvix::Scripts::GameCycles::IGameRule;
using Corvix::Scripts::Models::ILevelModel;
using Corvix::Scripts::Views::Ui::ScreenInputPoller;

namespace {

// The colour counts only when colourful is false; Pass never reads the default one that comes with
// a colourful burst.
struct PassBurst {
    bool colourful;
    Color color;
};

// Passes 1 to 3 each have their colour; every later pass is colourful.
PassBurst BurstForPass(int passCount) {
    // Pass raises its count before asking, so the first wall arrives here as 1.
    switch (passCount) {
        case 1:
            return {false, Color(0.36f, 0.85f, 1.0f, 1.0f)};
        case 2:
            return {false, Color(0.94f, 1.0f, 0.36f, 1.0f)};
        case 3:
            return {false, Color(1.0f, 0.36f, 0.49f, 1.0f)};
        default:
            return {true, Color()};
    }
}

void WriteSequence(const char* event, const char* name) {
    EventLog::Write("sequence", {{"event", event}, {"name", name}});
}

}  // namespace

// The camera's position is recorded here so that each CoSetupLevel can start from the same place.
// The camera reference is dereferenced, so it must already be set.
Presenter::Presenter(ViewController& vc, Corvix::Scripts::Utils::CoroutineDelegator coDelegator,
                     const DebugParameters& debugParameters)
    : _vc(vc),
      _coDelegator(std::move(coDelegator)),
      _camera(*vc.gameViews().camera(), vc.transform()),
      _debugParameters(debugParameters),
      _cameraPositionAtStart(vc.gameViews().camera()->transform().position()) {}

void Presenter::Initialize(IGameRule& gameRule) {
    const GameViews& gameViews = _vc->gameViews();
    const UiViews& uiViews = _vc->uiViews();
    // With another kind of rule _rule stays null: the physics step skips all its play decisions,
    // and the completion sequence takes its plain wait.
    _rule = dynamic_cast<GameRule*>(&gameRule);
    if (!_rule)
        Log::Error("[Presenter] Initialize: the rule is not a GameRule, so no level can end");
    uiViews.playerInput()->Initialize(ScreenInputPoller::NormalizeBase::ScreenWidth);
    gameViews.playerView()->Initialize();
    gameViews.dancers()->Initialize();
    gameViews.hitFx()->Initialize();
    gameViews.shadowCamera()->Initialize();
    uiViews.debugImage()->texture(gameViews.shadowCamera()->shadowTexture());
    gameViews.debugLevelView()->onDrawGizmos([this] { OnDrawGizmo(); });
    // Collected first: destruction is deferred, but the list of children is not ours to walk
    // while it may change.
    std::vector<Ref<SceneObject>> leftovers;
    Transform& levelRoot = *gameViews.levelRoot();
    for (int i = 0; i < levelRoot.childCount(); ++i)
        leftovers.emplace_back(&levelRoot.GetChild(i)->sceneObject());
    for (const Ref<SceneObject>& child : leftovers)
        if (child)
            Destroy(child.get());
}

void Presenter::Dispose() {
    _vc->gameViews().shadowCamera()->Dispose();
}

// Reads _levelName for the event, so the caller sets that first. An empty onError is allowed.
void Presenter::FailSetup(const char* message, const std::function<void()>& onError) {
    Log::Error(message);
    EventLog::Write("level", {{"event", "setupFailed"}, {"level", _levelName}, {"reason", message}});
    if (onError)
        onError();
}

// Contains no yield, so the whole setup happens in one go. Each failure leaves before _setupLevel
// is set, so after a DisposeLevel the physics step stays idle.
Routine Presenter::CoSetupLevel(ILevelModel* model, std::function<void()> onError) {
    auto* levelModel = dynamic_cast<LevelModel*>(model);
    _levelName = levelModel ? levelModel->templateName() : std::string();
    if (!levelModel) {
        FailSetup("[Presenter] LevelModelが不正です", onError);
        co_return;
    }
    const GameViews& gameViews = _vc->gameViews();
    const UiViews& uiViews = _vc->uiViews();
    Ref<LevelView> levelTemplate = Resources::Load<LevelView>(levelModel->templatePath());
    if (!levelTemplate) {
        FailSetup("[Presenter] Levelがロードできません", onError);
        co_return;
    }
    _level = Instantiate(*levelTemplate, gameViews.levelRoot().get());
    if (!_level) {
        FailSetup("[Presenter] Levelがロードできません", onError);
        co_return;
    }
    _level->Initialize(Vector3::back() * WallSpeed, gameViews.shadowCamera()->shadowTexture());
    gameViews.passFx()->Setup();
    for (const Ref<PropShooter>& shooter : gameViews.propShooters())
        shooter->Setup();
    gameViews.dancers()->Setup();
    gameViews.playerView()->SetEnableRagdoll(false);
    gameViews.playerView()->transform().position(Vector3::zero());
    _motionTime = 0;
    _passCount = 0;
    // CoOnCompleteLevel switches the panel and the fireworks on and does not switch them off, so
    // each setup hides them again.
    uiViews.levelCompleteView()->sceneObject().SetActive(false);
    gameViews.completeFx()->sceneObject().SetActive(false);
    _camera.Setup(_cameraPositionAtStart);
    _camera.SetSpeed(3);
    _camera.FocusImmediately();
    // From here the physics step moves the level and the camera, but with _started false it
    // ignores drags, hits and passed walls until CoOnStartLevel has waited.
    _setupLevel = true;
    _started = false;
    EventLog::Write("level", {{"event", "setup"}, {"level", _levelName}});
}

void Presenter::DisposeLevel() {
    _setupLevel = false;
    if (_level)
        Destroy(&_level->sceneObject());
    // Destruction is deferred, so the reference is dropped here to make the _level checks fail at
    // once. Disposing the shooters also removes the props thrown after a failure.
    _level.Reset();
    for (const Ref<PropShooter>& shooter : _vc->gameViews().propShooters())
        shooter->Dispose();
}

Routine Presenter::CoOnStartGame() {
    co_return;
}

Routine Presenter::CoOnStartLevel() {
    WriteSequence("start", "CoOnStartLevel");
    Log::Info("[Presenter] Start Level");
    co_yield WaitForSeconds{1.0f};
    _started = true;
    // Used without a check: the level must still exist after the one-second wait.
    _level->SetActivePlaying(true);
    EventLog::Write("level", {{"event", "started"}, {"level", _levelName}});
    WriteSequence("end", "CoOnStartLevel");
}

Routine Presenter::CoOnCompleteLevel() {
    WriteSequence("start", "CoOnCompleteLevel");
    // Copies: the groups stay what they were at the start even if the registry goes meanwhile.
    const GameViews gameViews = _vc->gameViews();
    const UiViews uiViews = _vc->uiViews();
    Log::Info("[Presenter] Complete Level");
    co_yield WaitForSeconds{0.25f};
    Ref<CanvasGroup> panel = uiViews.levelCompleteView();
    panel->sceneObject().SetActive(true);
    gameViews.completeFx()->sceneObject().SetActive(true);
    panel->alpha(0.2f);
    Tweens::Fade(panel, 1.0f, 0.3f);
    Routine fireworks = gameViews.completeFx()->CoPlay();
    // Handed to the delegator instead of yielded, so the fireworks run beside the show or the wait
    // rather than delaying it.
    _coDelegator.Start(std::move(fireworks));
    // CompleteLevel has already counted this level: the first completion reads 1 and waits 2 s,
    // the second reads 2 and brings on the dancers.
    if (_rule && _rule->completedCount() >= 2) {
        // Any number of 4 or more selects the show with all the dancers.
        Routine show = gameViews.dancers()->CoPlay(10);
        if (show.valid())
            co_yield std::move(show);
    } else {
        co_yield WaitForSeconds{2.0f};
    }
    WriteSequence("end", "CoOnCompleteLevel");
}

Routine Presenter::CoOnFailLevel() {
    WriteSequence("start", "CoOnFailLevel");
    const GameViews gameViews = _vc->gameViews();
    Log::Info("[Presenter] Failed Level");
    gameViews.hitFx()->transform().position(gameViews.playerView()->GetPosition());
    gameViews.hitFx()->Play();
    // The shooters are not switched off at the end of this routine; they go on throwing until
    // DisposeLevel or the next setup disposes them.
    for (const Ref<PropShooter>& shooter : gameViews.propShooters())
        shooter->SetActiveThrow(true);
    _camera.Shake(0.15f, 0.1f);
    // Adds up to 2000 forward and 1000 up. Hit enables the ragdoll before it reports the failure.
    gameViews.playerView()->AddForce((Vector3::forward() + Vector3::up() * 0.5f) * 2000.0f);
    co_yield WaitForSeconds{3.5f};
    WriteSequence("end", "CoOnFailLevel");
}

// Only passes the pose on: _motionTime itself changes in the physics step and is reset by
// CoSetupLevel.
void Presenter::ManualUpdate(float) {
    _vc->gameViews().playerView()->SetMotionTime(_motionTime);
}

void Presenter::ManualFixedUpdate(float fixedDeltaTime) {
    if (!_setupLevel)
        return;
    const GameViews& gameViews = _vc->gameViews();
    const Ref<ScreenInputPoller>& input = _vc->uiViews().playerInput();
    if (_level)
        _level->ManualUpdate(fixedDeltaTime);
    _camera.ManualUpdate(fixedDeltaTime);
    const bool hit = !gameViews.playerView()->hitGates().empty();
    // CompleteLevel and FailLevel both end isPlayingLevel, so a level is decided once and later
    // steps skip this branch.
    if (_started && _rule && _rule->isPlayingLevel() && _level) {
        // Completion is tested before the hit, so a step in which both are true counts as
        // completed. Such a step reads no drag and calls no Pass.
        if (_level->allArrivedGates()) {
            _rule->CompleteLevel();
            EventLog::Write("level", {{"event", "completed"}, {"level", _levelName}});
        } else if (hit) {
            Hit();
        } else {
            if (input->drag()) {
                const float delta = input->normalizedDelta().y * DragToMotionTime * 6.0f / 6.0f;
                const float before = _motionTime;
                // From 0.9 a delta of 0.3 stops at 1.0; another positive delta then changes
                // nothing and writes no event.
                _motionTime = std::clamp(_motionTime + delta, 0.0f, 1.0f);
                // The pose a drag chose, for replays and tests (nothing is written without --events).
                if (_motionTime != before)
                    EventLog::Write("motion", {{"motionTime", _motionTime}});
            }
            // Several walls may arrive in one step; each gets its own pass number.
            for (const Ref<GateView>& gate : _level->arrivedGatesOnFrame())
                if (gate)
                    Pass(*gate);
        }
    }
    // The late updates follow the decisions above, which read the arrived and hit gates first.
    if (_level)
        _level->ManualLateUpdate();
    gameViews.playerView()->ManualLateUpdate();
    // Cleared even when the drag was not read, as during the wait before the start.
    input->ClearInput();
}

void Presenter::ManualLateUpdate() {}

void Presenter::Hit() {
    const GameViews& gameViews = _vc->gameViews();
    const Ref<PlayerView>& player = gameViews.playerView();
    player->SetEnableRagdoll(true);
    _rule->FailLevel();
    _level->SetActivePlaying(false);
    // Copied once, before the loop, so that all walls hit in this step share one imprint.
    Ref<Texture2D> imprint = gameViews.shadowCamera()->Copy();
    // Holds views into the objects' names, not copies, so those names must stay alive until the
    // "hit" event is written.
    std::vector<std::string_view> wallNames;
    wallNames.reserve(player->hitGates().size());
    for (const Ref<GateView>& gate : player->hitGates()) {
        if (!gate)
            continue;
        gate->SetHitSilhouetteTexture(imprint);
        wallNames.emplace_back(gate->sceneObject().name());
    }
    EventLog::Write("level", {{"event", "failed"}, {"level", _levelName}});
    EventLog::Write(
        "hit", {{"level", _levelName}, {"walls", EventField::Strings{wallNames.data(), wallNames.size()}}});
}

void Presenter::Pass(const GateView& gate) {
    const GameViews& gameViews = _vc->gameViews();
    _passCount += 1;
    // The first wall passed gets its burst without poppers; they join from the second on.
    if (_passCount >= 2)
        gameViews.dancers()->PlayPopperFx();
    Transform& burstAt = gameViews.passFx()->transform();
    Vector3 position = burstAt.position();
    // The burst keeps its x and z and takes the player's height: from (0, 1, 5) with the player at
    // y 1.4 it moves to (0, 1.4, 5).
    position.y = gameViews.playerView()->GetPosition().y;
    burstAt.position(position);
    const PassBurst burst = BurstForPass(_passCount);
    const std::string& wall = gate.sceneObject().name();
    if (burst.colourful) {
        gameViews.passFx()->PlayColorfulFx();
        EventLog::Write(
            "pass", {{"level", _levelName}, {"number", _passCount}, {"wall", wall}, {"burst", "colorful"}});
    } else {
        gameViews.passFx()->PlayColorFx(burst.color);
        const float rgba[] = {burst.color.r, burst.color.g, burst.color.b, burst.color.a};
        EventLog::Write("pass", {{"level", _levelName},
                                 {"number", _passCount},
                                 {"wall", wall},
                                 {"burst", "color"},
                                 {"color", EventField::Numbers{rgba, 4}}});
    }
}
