// 2,000 live particles over 10 systems on the offscreen backend, timed in two parts: the
// particle phase (update) and drawing them. BM_ParticlesUpdateAndBuild times the engine's own
// share of a warm frame, stepping and building every system's quads for the camera, which must
// not allocate (the smoke run fails if it does). BM_ParticlesUpload adds writing the quads into
// the GPU buffers. BM_ParticlesUpdateAndDraw times the whole render phase, finished on the GPU.
// Its allocs are the GL driver's: on Mesa's llvmpipe (traced with the counter under gdb) one
// transfer record for each system's glBufferSubData, two vertex-pipeline blocks for each draw
// call and the rasterizer's 64 KB bin blocks for the frame's 4,000 triangles (about 25, freed
// again when the frame is done), about 56 in all. A buffer write cannot avoid its record:
// mapping the buffer costs the same, orphaning it three.

#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/core/Engine.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/host/OffscreenContext.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemRenderer.h"
#include "platform/particles/ParticlesModule.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderModule.h"
#include "tests/bench/AllocCounter.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace platform;

constexpr int kSystems = 10;
constexpr int kPerSystem = 200;

// A fountain that holds kPerSystem particles once warm: kPerSystem a second, living 1 s.
void AddFountain(int index, Ref<Material> alpha, Ref<Material> additive) {
    Ref<SceneObject> o = SceneObject::Create("Fountain");
    o->transform().position(
        Vector3(static_cast<float>(index % 5) - 2.0f, static_cast<float>(index / 5) * 2.0f, 4));
    o->transform().eulerAngles(Vector3(-90, 0, 0));
    ParticleSystem& ps = o->AddComponent<ParticleSystem>();
    MainModule& main = ps.main();
    main.maxParticles = kPerSystem;
    main.startLifetime = 1.0f;
    main.startSpeed = MinMaxCurve(2.0f, 3.0f);
    main.startSize = MinMaxCurve(0.05f, 0.15f);
    main.startColor = MinMaxGradient(Color(1, 0.5f, 0.2f, 1), Color(1, 0.9f, 0.4f, 1));
    main.gravityModifier = 0.5f;
    main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps.emission().rateOverTime = static_cast<float>(kPerSystem) + 0.5f;
    ps.shape().angle = 15;
    ps.shape().radius = 0.1f;
    ps.colorOverLifetime().enabled = true;
    Gradient fade;
    fade.alphaKeys = {{1, 0}, {0, 1}};
    ps.colorOverLifetime().color = fade;
    ps.sizeOverLifetime().enabled = true;
    ps.sizeOverLifetime().size = MinMaxCurve(1.0f, Curve({{0, 1}, {1, 0.3f}}));
    auto& renderer = o->AddComponent<ParticleSystemRenderer>();
    // Half sorted (alpha), half not (additive); a few streaks.
    renderer.sharedMaterial(index % 2 ? additive : alpha);
    if (index % 4 == 3)
        renderer.renderMode(ParticleSystemRenderMode::Stretch);
    ps.randomSeed(static_cast<std::uint32_t>(index + 1));
    ps.useAutoRandomSeed(false);
    ps.Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    ps.Play();
}

// An engine with a camera and the ten fountains, warmed up until their buffers are full.
struct Stage {
    Engine engine{EngineOptions{1, kDefaultScreenWidth, kDefaultScreenHeight}};
    Camera* camera = nullptr;
    ParticlesModule* particles = nullptr;
    RenderModule* render = nullptr;

    bool Build(benchmark::State& state) {
        std::string error;
        if (!OffscreenContext::EnsureAttached(error)) {
            state.SkipWithError(("EGL cannot initialise: " + error).c_str());
            return false;
        }
        sgtest::RegisterAllTypes();
        Ref<SceneObject> cam = SceneObject::Create("Camera");
        cam->transform().position(Vector3(0, 1.5f, -6));
        camera = &cam->AddComponent<Camera>();
        camera->backgroundColor(Color(0.05f, 0.05f, 0.1f, 1));
        Ref<Material> alpha = New<Material>(Shader::Find("Engine/Particle"));
        Ref<Material> additive = New<Material>(Shader::Find("Engine/ParticleAdditive"));
        alpha->SetFloat("_SoftEdge", 0.6f);
        additive->SetFloat("_SoftEdge", 0.6f);
        for (int i = 0; i < kSystems; ++i)
            AddFountain(i, alpha, additive);
        for (int i = 0; i < 120; ++i)
            engine.Step(1.0f / 60.0f);  // full buffers, shaders compiled, vertex arrays at size
        RenderDevice::Finish();
        particles = ParticlesModule::Of(engine.scene());
        render = engine.scene().GetModule<RenderModule>();
        if (!particles || !render) {
            state.SkipWithError("the particle or render module is missing");
            return false;
        }
        return true;
    }
    int LiveParticles() const {
        int live = 0;
        for (ParticleSystem* ps : particles->systems())
            live += ps->particleCount();
        return live;
    }
};

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d, benchmark::IterationCount n) {
    return n > 0 ? std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(n) : 0;
}

void BM_ParticlesUpdateAndBuild(benchmark::State& state) {
    Stage stage;
    if (!stage.Build(state))
        return;
    std::vector<Renderer*> renderers(stage.render->renderers().begin(), stage.render->renderers().end());
    Clock::duration update{}, build{};
    sgbench::AllocScope allocs;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        stage.particles->Animate(1.0f / 60.0f);
        const Clock::time_point t1 = Clock::now();
        for (Renderer* r : renderers) {
            Matrix4x4 model;
            benchmark::DoNotOptimize(r->PrepareDraw(*stage.camera, model));
        }
        update += t1 - t0;
        build += Clock::now() - t1;
    }
    // Read before the counter map below takes its own node from the heap.
    const std::uint64_t made = allocs.count();
    state.counters["allocs"] = allocs.perIteration(state);
    state.counters["update_us"] = Micros(update, state.iterations());
    state.counters["build_us"] = Micros(build, state.iterations());
    state.counters["particles"] = stage.LiveParticles();
    if (made != 0)
        state.SkipWithError("a warm particle update or quad build allocated");
}
BENCHMARK(BM_ParticlesUpdateAndBuild)->Unit(benchmark::kMicrosecond);

// The step between the two: every system's quads written into its GPU buffer, without drawing.
// Writing into a buffer costs the driver one allocation at most (Mesa's transfer record); more
// than one a system means buffers are being remade, which the smoke run reports as an error.
void BM_ParticlesUpload(benchmark::State& state) {
    Stage stage;
    if (!stage.Build(state))
        return;
    std::vector<Renderer*> renderers(stage.render->renderers().begin(), stage.render->renderers().end());
    int drawn = 0;
    sgbench::AllocScope allocs;
    for (auto _ : state) {
        stage.particles->Animate(1.0f / 60.0f);
        drawn = 0;
        for (Renderer* r : renderers) {
            Matrix4x4 model;
            int indices = 0;
            if (Mesh* mesh = r->PrepareDraw(*stage.camera, model); mesh && mesh->BindForDraw(indices))
                ++drawn;
        }
        RenderDevice::Finish();
    }
    const std::uint64_t made = allocs.count();
    const std::uint64_t budget = static_cast<std::uint64_t>(state.iterations()) * kSystems;
    state.counters["allocs"] = allocs.perIteration(state);
    state.counters["systems"] = drawn;
    if (drawn != kSystems)
        state.SkipWithError("not every system had quads to upload");
    else if (made > budget)
        state.SkipWithError("a warm upload allocated more than once a system: buffers are being remade");
}
BENCHMARK(BM_ParticlesUpload)->Unit(benchmark::kMicrosecond);

void BM_ParticlesUpdateAndDraw(benchmark::State& state) {
    Stage stage;
    if (!stage.Build(state))
        return;
    Clock::duration update{}, draw{};
    std::uint64_t updateAllocs = 0;
    sgbench::AllocScope allocs;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        const std::uint64_t before = sgbench::AllocationCount();
        stage.particles->Animate(1.0f / 60.0f);
        updateAllocs += sgbench::AllocationCount() - before;
        const Clock::time_point t1 = Clock::now();
        stage.render->Render();
        RenderDevice::Finish();  // count the GPU's work, not only its queueing
        update += t1 - t0;
        draw += Clock::now() - t1;
    }
    state.counters["allocs"] = allocs.perIteration(state);
    const double n = static_cast<double>(state.iterations());
    state.counters["update_allocs"] = n > 0 ? static_cast<double>(updateAllocs) / n : 0;
    state.counters["update_us"] = Micros(update, state.iterations());
    state.counters["draw_us"] = Micros(draw, state.iterations());
    state.counters["particles"] = stage.LiveParticles();
}
BENCHMARK(BM_ParticlesUpdateAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace
