// Frame cost of the render sandbox at the phone's 810 x 1755 on the offscreen backend: the whole
// frame (update, the shadow camera's 512 x 512 pass, the screen pass), finished on the GPU.

#include <benchmark/benchmark.h>

#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/host/OffscreenContext.h"
#include "platform/render/RenderDevice.h"
#include "tests/bench/AllocCounter.h"
#include "tests/support/EngineTest.h"

namespace {

void BM_RenderSandboxFrame(benchmark::State& state) {
    std::string error;
    if (!platform::OffscreenContext::EnsureAttached(error)) {
        state.SkipWithError(("EGL cannot initialise: " + error).c_str());
        return;
    }
    platform::Engine engine(
        platform::EngineOptions{1, platform::kDefaultScreenWidth, platform::kDefaultScreenHeight});
    sgtest::RegisterAllTypes();
    if (!platform::LoadScene("Scenes/RenderSandbox", engine.scene())) {
        state.SkipWithError("the sandbox scene did not load");
        return;
    }
    for (int i = 0; i < 3; ++i)
        engine.Step(1.0f / 60.0f);  // shaders compiled, buffers made
    platform::RenderDevice::Finish();
    sgbench::AllocScope allocs;
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        platform::RenderDevice::Finish();  // count the GPU's work, not only its queueing
    }
    state.counters["allocs"] = allocs.perIteration(state);
}
BENCHMARK(BM_RenderSandboxFrame)->Unit(benchmark::kMillisecond);

}  // namespace
