#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutinePool.h"
#include "tests/bench/AllocCounter.h"

namespace {

class BenchHost : public platform::Behaviour {};

platform::Routine CoEveryFrame(int& steps) {
    for (;;) {
        ++steps;
        co_yield nullptr;
    }
}

}  // namespace

// 10,000 routines that each wait one frame, all resumed in one frame's routine phase. One
// iteration is one Engine::Step of a scene holding only their host.
static void BM_RoutineResume10k(benchmark::State& state) {
    constexpr int kRoutines = 10000;
    platform::Engine engine(
        platform::EngineOptions{1, platform::kDefaultScreenWidth, platform::kDefaultScreenHeight});
    auto object = platform::SceneObject::Create("Host");
    auto& host = object->AddComponent<BenchHost>();
    int steps = 0;
    for (int i = 0; i < kRoutines; ++i)
        host.StartRoutine(CoEveryFrame(steps));
    for (int i = 0; i < 10; ++i)
        engine.Step(1.0f / 60.0f);  // warm-up
    steps = 0;
    sgbench::AllocScope allocs;
    for (auto _ : state)
        engine.Step(1.0f / 60.0f);
    state.counters["allocs"] = allocs.perIteration(state);
    if (steps != kRoutines * static_cast<int>(state.iterations()))
        state.SkipWithError("a routine missed a frame");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRoutines);
}
BENCHMARK(BM_RoutineResume10k);

namespace {

platform::Routine CoOneFrame(int& ended) {
    co_yield nullptr;
    ++ended;
}

}  // namespace

// 100 routines started on one host, each waiting one frame and ending: one iteration is the
// starts and the frame that ends them. Their frames and tasks come back from the routine pool, so
// once warm an iteration allocates nothing.
static void BM_RoutineStartToEnd100(benchmark::State& state) {
    constexpr int kRoutines = 100;
    platform::Engine engine(
        platform::EngineOptions{1, platform::kDefaultScreenWidth, platform::kDefaultScreenHeight});
    auto object = platform::SceneObject::Create("Host");
    auto& host = object->AddComponent<BenchHost>();
    int ended = 0;
    auto run = [&] {
        for (int i = 0; i < kRoutines; ++i)
            host.StartRoutine(CoOneFrame(ended));
        engine.Step(1.0f / 60.0f);
    };
    for (int i = 0; i < 3; ++i)
        run();  // warm-up
    ended = 0;
    sgbench::AllocScope allocs;
    for (auto _ : state)
        run();
    const std::uint64_t made = allocs.count();  // before the counters' own map allocates
    state.counters["allocs"] = allocs.perIteration(state);
    if (ended != kRoutines * static_cast<int>(state.iterations()))
        state.SkipWithError("a routine did not end in its second frame");
    else if (platform::detail::RoutinePoolReuses() && made != 0)
        state.SkipWithError("starting routines allocated once warm");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRoutines);
}
BENCHMARK(BM_RoutineStartToEnd100);
