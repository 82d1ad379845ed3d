#include <benchmark/benchmark.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/routines/Routine.h"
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
