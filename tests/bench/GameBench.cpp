#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "game/flow/GameScene.h"
#include "platform/assets/Resources.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "tests/bench/AllocCounter.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"

// The game scene of tests/fixtures/bench playing its one level over and over: sixteen open walls
// 0.8 m apart, so a still player passes one every ten frames (colour bursts for the first three,
// the colourful burst and the poppers after that); the sixteenth wall's arrival completes the
// level. Frames are 0.02 s, one physics step each. The completion frame allocates twice outside
// the step (the completion sequence copies the view groups, and this benchmark's log capture keeps
// the sequence's log line), which BM_GameFrame shows as a fraction of an allocation per frame.

namespace {

namespace fs = std::filesystem;
using namespace platform;

constexpr float kFrameSeconds = 0.02f;
// The step in which the last wall arrives completes the level instead of passing it.
constexpr int kPassesPerLevel = 15;
// The setup, the start pause (1 s), the completion sequence and the next setup take well under
// this many frames.
constexpr int kMaxFramesToPlay = 1000;

// Opens in its FixedUpdate, which runs before every other behaviour's (it is created first), and
// closes in its Update, the next phase after the simulation and its contacts: what lies between
// is one physics step of the game.
class StepMeter final : public Behaviour {
public:
    void FixedUpdate() override {
        Close();
        _open = true;
        _start = sgbench::AllocationCount();
    }
    void Update() override { Close(); }
    // Allocations of the last closed step; the meter forgets them when read.
    std::uint64_t TakeLastStep() { return std::exchange(_last, 0); }

private:
    void Close() {
        if (!_open)
            return;
        _open = false;
        _last += sgbench::AllocationCount() - _start;
    }
    bool _open = false;
    std::uint64_t _start = 0;
    std::uint64_t _last = 0;
};

// A scratch store (the shipped resources with the bench fixtures on top), an engine and the game
// scene, started and played through one whole level so every pool and capacity has seen a level.
class GamePlay {
public:
    explicit GamePlay(benchmark::State& state)
        : _store(fs::temp_directory_path() / ("sg-bench-game-" + std::to_string(::getpid()))) {
        std::error_code ec;
        fs::remove_all(_store, ec);
        fs::copy(SG_DEFAULT_RESOURCES, _store, fs::copy_options::recursive, ec);
        if (!ec)
            fs::copy(fs::path(SG_TEST_FIXTURES) / "bench", _store,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (ec) {
            state.SkipWithError(("copying the store: " + ec.message()).c_str());
            return;
        }
        sgtest::RegisterAllTypes();
        Resources::SetRoot(_store.string());
        _meter = &_engine.scene().CreateObject("StepMeter").AddComponent<StepMeter>();
        if (!LoadScene("Scenes/GamePlay", _engine.scene())) {
            std::fprintf(stderr, "%s", _log.Dump().c_str());
            state.SkipWithError("the game scene did not load");
            return;
        }
        for (const auto& root : _engine.scene().roots())
            if (!_game)
                _game = root->GetComponent<GameScene>().get();
        if (!_game || !PlayToStart() || !PlayLevel() || !PlayToStart()) {
            std::fprintf(stderr, "%s", _log.Dump().c_str());
            state.SkipWithError("the level never started, or never completed");
            return;
        }
        _ready = true;
    }
    ~GamePlay() {
        Resources::UnloadAll();
        std::error_code ec;
        fs::remove_all(_store, ec);
    }
    GamePlay(const GamePlay&) = delete;
    GamePlay& operator=(const GamePlay&) = delete;

    bool ready() const { return _ready; }
    // The level's walls move and the player can pass, hit or complete.
    bool InPlay() const {
        const Presenter* presenter = _game->presenter();
        return presenter && presenter->started() && _game->rule() && _game->rule()->isPlayingLevel();
    }
    int passCount() const { return _game->presenter() ? _game->presenter()->passCount() : 0; }
    void Frame() { _engine.Step(kFrameSeconds); }
    int stepsLastFrame() const { return _engine.physicsStepsLastFrame(); }
    StepMeter& meter() { return *_meter; }

    // Frames until a level is in play; none when one already is.
    bool PlayToStart() {
        for (int i = 0; i < kMaxFramesToPlay && !InPlay(); ++i)
            Frame();
        return InPlay();
    }

private:
    bool PlayLevel() {
        for (int i = 0; i < kMaxFramesToPlay && InPlay(); ++i)
            Frame();
        return !InPlay() && passCount() == kPassesPerLevel;
    }

    sgtest::LogCapture _log;
    fs::path _store;
    Engine _engine{EngineOptions{1, kDefaultScreenWidth, kDefaultScreenHeight}};
    StepMeter* _meter = nullptr;
    GameScene* _game = nullptr;
    bool _ready = false;
};

// One headless frame of the level in play: walls moving, passes with their bursts and poppers,
// the completing frame. Frames outside play (setup, start pause, end sequence) are stepped with
// the clock stopped and their allocations left out.
void BM_GameFrame(benchmark::State& state) {
    GamePlay game(state);
    if (!game.ready())
        return;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        if (!game.InPlay()) {
            state.PauseTiming();
            const bool started = game.PlayToStart();
            state.ResumeTiming();
            if (!started) {
                state.SkipWithError("the next level never started");
                break;
            }
        }
        const std::uint64_t before = sgbench::AllocationCount();
        game.Frame();
        allocations += sgbench::AllocationCount() - before;
    }
    state.counters["allocs"] =
        state.iterations() ? static_cast<double>(allocations) / static_cast<double>(state.iterations()) : 0.0;
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

// One iteration is a whole level in play, from its first moving step to the step that completes
// it: sixteen passes. Reported per physics step, with the most any one step made; every step must
// make none.
void BM_GamePhysicsStep(benchmark::State& state) {
    GamePlay game(state);
    if (!game.ready())
        return;
    std::uint64_t allocations = 0;
    std::uint64_t steps = 0;
    std::uint64_t most = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool started = game.PlayToStart();
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("the next level never started");
            break;
        }
        game.meter().TakeLastStep();
        while (game.InPlay()) {
            game.Frame();
            if (game.stepsLastFrame() != 1) {
                state.SkipWithError("a frame did not run exactly one physics step");
                return;
            }
            const std::uint64_t made = game.meter().TakeLastStep();
            allocations += made;
            most = std::max(most, made);
            ++steps;
        }
        if (game.passCount() != kPassesPerLevel) {
            state.SkipWithError("the level ended before every wall was passed");
            return;
        }
    }
    state.counters["allocsPerStep"] =
        steps ? static_cast<double>(allocations) / static_cast<double>(steps) : 0.0;
    state.counters["maxAllocsInAStep"] = static_cast<double>(most);
    state.counters["stepsPerLevel"] =
        state.iterations() ? static_cast<double>(steps) / static_cast<double>(state.iterations()) : 0.0;
    if (most != 0)
        state.SkipWithError("a physics step of the level in play allocated");
}
BENCHMARK(BM_GamePhysicsStep)->Unit(benchmark::kMillisecond);

}  // namespace
