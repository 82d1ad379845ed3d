/*
 * Drives GameCycle with real GameRule and LevelModel objects and a presenter that follows a script
 * instead of showing anything. The fixture runs CoPlay on a CycleHost in the test scene; the host
 * forwards frame and physics callbacks to the cycle, which passes them to the presenter, and the
 * presenter ends levels through the rule. Each presenter call is noted in a shared list, and the
 * tests compare that list, frame numbers and logged errors with what the loop should do. Levels
 * have to be made before Start, and outcomes set before the frames run.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/GameRule.h"
#include "game/flow/LevelModel.h"
#include "kit/game_cycles/GameCycle.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"

using namespace platform;
using Corvix::Scripts::GameCycles::GameCycle;
using Corvix::Scripts::GameCycles::IGameRule;
using Corvix::Scripts::GameCycles::IPresenter;
using Corvix::Scripts::Models::ILevelModel;

namespace {

// A presenter driven by a script: which levels fail to set up, and how each played level ends
// (a number of physics steps, then complete or fail).
class ScriptedPresenter : public IPresenter {
public:
    struct Outcome {
        bool complete;
        int steps;
    };
    std::vector<std::string> calls;
    // Template names whose setup reports an error. The error comes after the loading frame, unlike
    // in InstantFailPresenter below.
    std::vector<std::string> brokenLevels;
    std::deque<Outcome> outcomes;
    // Frame numbers of the start and end sequences, so a test can tell whether the loop let a
    // frame pass between the two.
    std::vector<int> startLevelFrames, endSequenceFrames;
    bool failInsideStartSequence = false;
    int updates = 0;

    void Initialize(IGameRule& rule) override {
        _rule = &rule;
        calls.push_back("Initialize");
    }
    void Dispose() override { calls.push_back("Dispose"); }
    Routine CoSetupLevel(ILevelModel* model, std::function<void()> onError) override {
        // MakeLevels creates LevelModel objects, so the cast finds one and its template name can
        // go into the call list.
        auto* level = dynamic_cast<LevelModel*>(model);
        calls.push_back("Setup " + level->templateName());
        co_yield nullptr;  // loading takes a frame
        for (auto& b : brokenLevels)
            if (b == level->templateName())
                onError();
    }
    void DisposeLevel() override { calls.push_back("DisposeLevel"); }
    Routine CoOnStartGame() override {
        calls.push_back("StartGame");
        co_return;
    }
    Routine CoOnStartLevel() override {
        calls.push_back("StartLevel");
        // Ends the level before CoOnStartLevel returns, so the cycle finds the rule no longer
        // playing when it would begin to wait. The frame is noted afterwards, but still in the
        // same frame.
        if (failInsideStartSequence)
            _rule->FailLevel();
        startLevelFrames.push_back(Time::frameCount());
        co_return;
    }
    Routine CoOnCompleteLevel() override {
        calls.push_back("Complete");
        endSequenceFrames.push_back(Time::frameCount());
        co_return;
    }
    Routine CoOnFailLevel() override {
        calls.push_back("Fail");
        endSequenceFrames.push_back(Time::frameCount());
        co_return;
    }
    void ManualUpdate(float) override { ++updates; }
    void ManualFixedUpdate(float) override {
        // Steps are counted only while the rule is playing, so time spent in setup or in the end
        // sequences uses up no outcome. With the script empty, the current level plays on without
        // an end.
        if (!_rule->isPlayingLevel() || outcomes.empty())
            return;
        // With steps = 3 the count goes 3 to 2, 2 to 1, 1 to 0, and the level ends on the third
        // physics step. A value of 1 ends it on the first.
        if (--outcomes.front().steps > 0)
            return;
        // Copied out first because pop_front destroys the entry it is read from.
        bool complete = outcomes.front().complete;
        outcomes.pop_front();
        complete ? _rule->CompleteLevel() : _rule->FailLevel();
    }
    void ManualLateUpdate() override {}

    // Picks the setup calls out of the list and cuts off the six characters of "Setup ", leaving
    // the template names in the order they were tried.
    std::vector<std::string> Setups() const {
        std::vector<std::string> out;
        for (auto& c : calls)
            if (c.rfind("Setup ", 0) == 0)
                out.push_back(c.substr(6));
        return out;
    }

private:
    // Null until Initialize. ManualFixedUpdate uses it unchecked, so the cycle must be initialized
    // before physics steps reach the presenter.
    IGameRule* _rule = nullptr;
};

// Hosts the loop the way the game scene does: runs CoPlay and forwards the engine's callbacks.
class CycleHost : public Behaviour {
public:
    // Start assigns this right after adding the component. The callbacks below use it unchecked,
    // so it has to be set before the first frame runs.
    GameCycle* cycle = nullptr;
    RoutineHandle loop;
    void FixedUpdate() override { cycle->ManualFixedUpdate(); }
    void Update() override { cycle->ManualUpdate(); }
    void LateUpdate() override { cycle->ManualLateUpdate(); }
};

class GameCycleTest : public sgtest::EngineTest {
protected:
    // _levels owns the models and the models vector lists them as plain pointers for the cycle.
    // Holding each one by unique_ptr keeps its address the same when _levels grows.
    void MakeLevels(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            _levels.push_back(std::make_unique<LevelModel>());
            _levels.back()->templateName(n);
            models.push_back(_levels.back().get());
        }
    }
    void Start(IGameRule& rule) { Start(rule, presenter); }
    // Initialize comes before CoPlay is started, as the presenter needs its rule before the loop
    // calls it. The shown parameter lets a test use another presenter than the fixture's own;
    // RunUntilOutcomesUsed still watches the fixture's.
    void Start(IGameRule& rule, IPresenter& shown) {
        cycle = std::make_unique<GameCycle>(rule, shown, models);
        host = &scene().CreateObject("GameScene").AddComponent<CycleHost>();
        host->cycle = cycle.get();
        cycle->Initialize();
        host->loop = host->StartRoutine(cycle->CoPlay());
    }
    void RunUntilOutcomesUsed(int maxFrames = 2000) {
        // The frame limit keeps a loop that never plays its levels from hanging the test. It then
        // returns without a failure of its own and leaves that to the checks that follow.
        for (int i = 0; i < maxFrames && !presenter.outcomes.empty(); ++i)
            Frame(0.02f);
        // The last outcome is popped as its level ends, so the end sequence and the next setup
        // need these frames to show up in the call list. That is why the tests expect one setup
        // more than there are outcomes.
        Frames(3, 0.02f);
    }

    ScriptedPresenter presenter;
    GameRule rule;
    std::vector<ILevelModel*> models;
    std::unique_ptr<GameCycle> cycle;
    CycleHost* host = nullptr;

private:
    std::vector<std::unique_ptr<LevelModel>> _levels;
};

}  // namespace

// Walks one rule through a failure, a completion and another failure. A failure before any
// completion gives no right to the next level; after the first completion that right outlasts new
// starts, failures and even Initialize, and so does the completed count.
TEST(GameRuleTest, OperationsChangeTheStateAsTheRuleSays) {
    GameRule r;
    EXPECT_FALSE(r.isPlayingLevel() || r.isCompletedLevel() || r.canPlayNextLevel() || r.isEndGame());
    r.StartLevel();
    EXPECT_TRUE(r.isPlayingLevel());
    r.FailLevel();
    EXPECT_FALSE(r.isPlayingLevel() || r.isCompletedLevel() || r.canPlayNextLevel());
    EXPECT_EQ(r.completedCount(), 0);
    r.StartLevel();
    r.CompleteLevel();
    EXPECT_TRUE(r.isCompletedLevel() && r.canPlayNextLevel() && !r.isPlayingLevel());
    EXPECT_EQ(r.completedCount(), 1);
    r.StartLevel();  // nothing clears canPlayNextLevel once set
    EXPECT_FALSE(r.isCompletedLevel());
    r.FailLevel();
    r.Initialize();
    EXPECT_TRUE(r.canPlayNextLevel());
    EXPECT_EQ(r.completedCount(), 1);
    EXPECT_FALSE(r.isEndGame());
}

TEST(LevelModelTest, TemplatePathIsUnderLevelViews) {
    LevelModel m;
    m.templateName("Level07");
    EXPECT_EQ(m.templatePath(), "LevelViews/Level07");
}

TEST_F(GameCycleTest, FailuresReplayUntilTheFirstCompletionThenEveryLevelMovesOn) {
    MakeLevels({"L0", "L1", "L2"});
    // The two failures replay L0 until the third try completes it. From then on the rule allows
    // the next level whatever the result, so the failure on L1 leads to L2, and the list wraps to
    // L0 after L2. Seven outcomes give eight setups and four completions.
    presenter.outcomes = {{false, 3}, {false, 3}, {true, 3}, {false, 3}, {true, 3}, {true, 3}, {true, 3}};
    Start(rule);
    RunUntilOutcomesUsed();
    EXPECT_EQ(presenter.Setups(), (std::vector<std::string>{"L0", "L0", "L0", "L1", "L2", "L0", "L1", "L2"}));
    EXPECT_EQ(rule.completedCount(), 4);
    EXPECT_EQ(presenter.calls.front(), "Initialize");
    EXPECT_EQ(presenter.calls[1], "StartGame");
}

TEST_F(GameCycleTest, ASingleLevelStaysAtIndexZero) {
    MakeLevels({"Only"});
    // Moving on from index 0 in a list of one wraps back to 0, after a completion as well as after
    // the later failure. Three outcomes make four setups.
    presenter.outcomes = {{true, 2}, {false, 2}, {true, 2}};
    Start(rule);
    RunUntilOutcomesUsed();
    EXPECT_EQ(presenter.Setups(), (std::vector<std::string>{"Only", "Only", "Only", "Only"}));
}

TEST_F(GameCycleTest, SetupErrorsDisposeAndSkipToTheNextIndexWrappingAtTheEnd) {
    MakeLevels({"L0", "L1", "L2"});
    presenter.brokenLevels = {"L1", "L2"};
    // L0 completes, L1 and L2 fail to set up, the index wraps, and L0 completes again. Only the
    // two played levels use an outcome or add to the completed count.
    presenter.outcomes = {{true, 2}, {true, 2}};
    Start(rule);
    RunUntilOutcomesUsed();
    auto setups = presenter.Setups();
    ASSERT_GE(setups.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(setups.begin(), setups.begin() + 5),
              (std::vector<std::string>{"L0", "L1", "L2", "L0", "L1"}));
    // A broken level gets no start, completion or failure sequence.
    std::vector<std::string> afterFirstBroken(presenter.calls.begin() + 6, presenter.calls.begin() + 10);
    // Positions 0 to 5 hold Initialize, StartGame, Setup L0, StartLevel, Complete and
    // DisposeLevel, so the first broken level begins at 6. Each broken level leaves just its setup
    // and its disposal.
    EXPECT_EQ(afterFirstBroken,
              (std::vector<std::string>{"Setup L1", "DisposeLevel", "Setup L2", "DisposeLevel"}));
    EXPECT_EQ(rule.completedCount(), 2);
    EXPECT_TRUE(log.HasError("[GameCycle] level 1 could not be set up"));
}

// Fails the levels it is told to without costing a frame, and notes the frame of every setup.
struct InstantFailPresenter : ScriptedPresenter {
    std::vector<std::string> instantFailures;
    std::vector<int> setupFrames;
    Routine CoSetupLevel(ILevelModel* model, std::function<void()> onError) override {
        const std::string name = dynamic_cast<LevelModel*>(model)->templateName();
        calls.push_back("Setup " + name);
        setupFrames.push_back(Time::frameCount());
        for (auto& f : instantFailures)
            if (f == name) {
                // Reported before any co_yield, so the failure reaches the cycle in the frame the
                // setup began. Returning here also keeps a name listed twice from reporting twice.
                onError();
                co_return;
            }
        co_yield nullptr;
    }
};

TEST_F(GameCycleTest, AFailedSetupTriesTheNextLevelAtOnce) {
    InstantFailPresenter instant;
    instant.instantFailures = {"Broken"};
    MakeLevels({"Broken", "Good"});
    Start(rule, instant);
    Frames(2, 0.02f);
    ASSERT_GE(instant.setupFrames.size(), 2u);
    EXPECT_EQ(instant.Setups()[1], "Good");
    EXPECT_EQ(instant.setupFrames[1], instant.setupFrames[0])
        << "no frame between a failure and the next try";
}

TEST_F(GameCycleTest, AListWithNoPlayableLevelIsPacedOnceEveryLevelHasFailed) {
    InstantFailPresenter instant;
    instant.instantFailures = {"A", "B", "C"};
    MakeLevels({"A", "B", "C"});
    // With setups that fail without yielding, an unpaced loop would retry inside a single frame
    // and never hand control back to the test.
    Start(rule, instant);
    Frames(10, 0.02f);
    const auto& frames = instant.setupFrames;
    // Ten frames give three attempts in the first and one in each of the other nine, 12 in all.
    // The upper limit of 14 leaves slight room while still ruling out several rounds per frame.
    ASSERT_GE(frames.size(), 12u);
    // The first round runs at once; after it, one attempt per frame.
    EXPECT_EQ(frames[1], frames[0]);
    EXPECT_EQ(frames[2], frames[0]);
    for (std::size_t i = 3; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], frames[i - 1] + 1) << "attempt " << i;
    EXPECT_LE(frames.size(), 14u);
    // One logged error for each attempt, repeated ones included.
    EXPECT_EQ(log.CountErrors(), static_cast<int>(frames.size()));
}

TEST_F(GameCycleTest, AnEmptyListLogsAnErrorAndEndsTheLoop) {
    // Started without MakeLevels, so the cycle gets an empty list.
    Start(rule);
    Frame();
    EXPECT_TRUE(host->loop.isDone());
    EXPECT_TRUE(log.HasError("the level list is empty"));
    EXPECT_TRUE(presenter.Setups().empty());
}

TEST_F(GameCycleTest, ARuleThatStopsPlayingDuringTheStartSequenceEndsWithoutWaitingAFrame) {
    MakeLevels({"L0"});
    presenter.failInsideStartSequence = true;
    Start(rule);
    Frames(3, 0.02f);
    ASSERT_FALSE(presenter.startLevelFrames.empty());
    ASSERT_FALSE(presenter.endSequenceFrames.empty());
    EXPECT_EQ(presenter.endSequenceFrames[0], presenter.startLevelFrames[0]);
    // Initialize, StartGame, Setup L0 and StartLevel fill positions 0 to 3, so the failure
    // sequence follows directly.
    EXPECT_EQ(presenter.calls[4], "Fail");
}

TEST_F(GameCycleTest, AnEndingRuleDisposesTheLevelThenThePresenterAndStops) {
    // Passes everything to a real GameRule except isEndGame, which turns true with the first
    // completion. The plain rule stays out of the end state in these tests, so the loop's exit
    // needs a rule of its own.
    struct EndingRule : IGameRule {
        GameRule inner;
        void Initialize() override { inner.Initialize(); }
        void SetupLevel(ILevelModel* m) override { inner.SetupLevel(m); }
        void StartLevel() override { inner.StartLevel(); }
        void CompleteLevel() override { inner.CompleteLevel(); }
        void FailLevel() override { inner.FailLevel(); }
        bool isPlayingLevel() const override { return inner.isPlayingLevel(); }
        bool isCompletedLevel() const override { return inner.isCompletedLevel(); }
        bool canPlayNextLevel() const override { return inner.canPlayNextLevel(); }
        bool isEndGame() const override { return inner.completedCount() > 0; }
    } ending;
    MakeLevels({"L0", "L1"});
    presenter.outcomes = {{true, 2}};
    Start(ending);
    RunUntilOutcomesUsed();
    EXPECT_TRUE(host->loop.isDone());
    // The last three calls show the order of the exit, and also that L1 was never set up although
    // the rule already allowed the next level.
    std::vector<std::string> tail(presenter.calls.end() - 3, presenter.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Complete", "DisposeLevel", "Dispose"}));
}

TEST_F(GameCycleTest, ForwardsRunOnlyAfterInitialize) {
    MakeLevels({"L0"});
    // Called directly, with no host and no scene. The presenter has no rule yet, so a physics step
    // forwarded at this point would go through a null pointer.
    GameCycle idle(rule, presenter, models);
    idle.ManualUpdate();
    idle.ManualFixedUpdate();
    EXPECT_EQ(presenter.updates, 0);
    idle.Initialize();
    idle.ManualUpdate();
    EXPECT_EQ(presenter.updates, 1);
}
