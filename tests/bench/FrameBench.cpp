#include <benchmark/benchmark.h>

#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "tests/bench/AllocCounter.h"

// One frame of the empty scene: the fixed cost of the loop itself.
static void BM_FrameEmptyScene(benchmark::State& state) {
    platform::Engine engine(
        platform::EngineOptions{1, platform::kDefaultScreenWidth, platform::kDefaultScreenHeight});
    platform::LoadScene("Scenes/Empty", engine.scene());
    for (int i = 0; i < 10; ++i)
        engine.Step(1.0f / 60.0f);  // warm-up
    sgbench::AllocScope allocs;
    for (auto _ : state)
        engine.Step(1.0f / 60.0f);
    state.counters["allocs"] = allocs.perIteration(state);
}
BENCHMARK(BM_FrameEmptyScene);
