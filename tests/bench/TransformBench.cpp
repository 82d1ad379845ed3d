#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "tests/bench/AllocCounter.h"

// World poses of a 15-bone chain after its root moved, read three times (as physics, rendering
// and UI would in one frame): through the cache, and by walking the parents for every read as
// the transform did before it cached.

namespace {

struct Chain {
    platform::Engine engine{platform::EngineOptions{1}};
    std::vector<platform::Transform*> bones;
    Chain() {
        platform::SceneObject* parent = nullptr;
        for (int i = 0; i < 15; ++i) {
            platform::SceneObject& o = engine.scene().CreateObject("Bone", parent);
            o.transform().localPosition(platform::Vector3(0, 0.3f, 0.05f));
            o.transform().localRotation(platform::Quaternion::Euler(5, 10, 2));
            bones.push_back(&o.transform());
            parent = &o;
        }
    }
};

platform::Vector3 WalkedPosition(const platform::Transform& t) {
    platform::Vector3 p = t.localPosition();
    for (const platform::Transform* a = t.parent(); a; a = a->parent())
        p = a->localRotation() * platform::Vector3::Scale(a->localScale(), p) + a->localPosition();
    return p;
}

}  // namespace

// Moves the root, then reads every bone's world position three times through `read`.
template <class Read>
void RunChain(benchmark::State& state, Read read) {
    Chain chain;
    float x = 0;
    sgbench::AllocScope allocs;
    for (auto _ : state) {
        x += 0.001f;
        chain.bones[0]->localPosition(platform::Vector3(x, 0, 0));
        for (int reader = 0; reader < 3; ++reader)
            for (auto* b : chain.bones)
                benchmark::DoNotOptimize(read(*b));
    }
    state.counters["allocs"] = allocs.perIteration(state);
}

static void BM_TransformChainCached(benchmark::State& state) {
    RunChain(state, [](const platform::Transform& t) { return t.position(); });
}
BENCHMARK(BM_TransformChainCached);

static void BM_TransformChainParentWalk(benchmark::State& state) {
    RunChain(state, WalkedPosition);
}
BENCHMARK(BM_TransformChainParentWalk);
