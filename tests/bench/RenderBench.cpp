// Frame cost of the render sandbox at the phone's 810 x 1755 on the offscreen backend: the whole
// frame (update, the shadow camera's 512 x 512 pass, the screen pass), finished on the GPU. And a
// wall of boxes drawn instanced (one material) against one call a box (a material copy each).
// Each reports its draw calls and heap allocations a frame: the engine's, and the driver's own apart.

#include <benchmark/benchmark.h>

#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/host/OffscreenContext.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderModule.h"
#include "tests/bench/AllocCounter.h"
#include "tests/support/EngineTest.h"

namespace {

// The GL driver's libraries (Mesa's, and the dispatch libraries in front of them): what their own
// code allocates is the driver's bookkeeping, reported apart from the engine's.
const std::initializer_list<const char*> kDriverLibraries = {
    "/dri/", "libLLVM", "libgallium", "libglapi", "libEGL", "libGLESv2", "libGLdispatch", "libGLX", "libgbm"};

// Measures `engine`'s frames: time, heap allocations and draw calls of one. `allocs` counts what the
// engine (and everything but the driver) allocates a frame, `driverAllocs` what the driver's own
// code does.
void MeasureFrames(benchmark::State& state, platform::Engine& engine) {
    for (int i = 0; i < 3; ++i)
        engine.Step(1.0f / 60.0f);  // shaders compiled, buffers made
    platform::RenderDevice::Finish();
    platform::RenderModule* render = engine.scene().GetModule<platform::RenderModule>();
    const long long drawsBefore = render->drawCallCount();
    sgbench::CountApart(kDriverLibraries);
    sgbench::AllocScope allocs;
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        platform::RenderDevice::Finish();  // count the GPU's work, not only its queueing
    }
    const double own = allocs.perIteration(state);
    const double driver = allocs.apartPerIteration(state);
    sgbench::CountApart({});
    state.counters["allocs"] = own;
    state.counters["driverAllocs"] = driver;
    state.counters["drawCalls"] = state.iterations()
                                      ? static_cast<double>(render->drawCallCount() - drawsBefore) /
                                            static_cast<double>(state.iterations())
                                      : 0.0;
}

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
    MeasureFrames(state, engine);
}
BENCHMARK(BM_RenderSandboxFrame)->Unit(benchmark::kMillisecond);

// 20 x 20 lit boxes in front of a camera; argument 1 gives each box its own material copy.
void BM_RenderBoxWall(benchmark::State& state) {
    using namespace platform;
    std::string error;
    if (!OffscreenContext::EnsureAttached(error)) {
        state.SkipWithError(("EGL cannot initialise: " + error).c_str());
        return;
    }
    Engine engine(EngineOptions{1, kDefaultScreenWidth, kDefaultScreenHeight});
    sgtest::RegisterAllTypes();
    Ref<SceneObject> eye = SceneObject::Create("Camera", &engine.scene());
    eye->transform().position({0, 0, -25});
    eye->AddComponent<Camera>();
    Ref<SceneObject> sun = SceneObject::Create("Sun", &engine.scene());
    sun->transform().eulerAngles({50, 30, 0});
    sun->AddComponent<Light>().type(LightType::Directional);
    Ref<Material> shared = New<Material>(Shader::Find("Engine/Lit"));
    for (int i = 0; i < 400; ++i) {
        Ref<SceneObject> box = SceneObject::Create("Box", &engine.scene());
        box->transform().position({static_cast<float>(i % 20) - 9.5f, static_cast<float>(i / 20) - 9.5f, 0});
        box->transform().localScale({0.8f, 0.8f, 0.8f});
        box->AddComponent<MeshFilter>().sharedMesh(Mesh::Builtin(PrimitiveType::Cube));
        MeshRenderer& r = box->AddComponent<MeshRenderer>();
        r.sharedMaterial(shared);
        if (state.range(0) == 1)
            r.material();
    }
    MeasureFrames(state, engine);
}
BENCHMARK(BM_RenderBoxWall)->Arg(0)->Arg(1)->ArgName("copies")->Unit(benchmark::kMillisecond);

}  // namespace
