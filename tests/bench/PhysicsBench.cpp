// One physics step of the game's own workload: an animated kinematic player of 15 box limbs and
// six walls of 60 boxes each sliding towards it by their transforms at 4 m/s. And one step of a
// fallen ragdoll (the test fixture's jointed figure) lying at rest on a floor.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxSetCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "tests/bench/AllocCounter.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"

using namespace platform;

namespace {

struct Workload {
    std::vector<Transform*> limbs;
    std::vector<Transform*> walls;
    int step = 0;

    explicit Workload(Scene& scene) {
        SceneObject& player = scene.CreateObject("Player");
        player.AddComponent<Rigidbody>().isKinematic(true);
        for (int i = 0; i < 15; ++i) {
            SceneObject& limb = scene.CreateObject("Limb" + std::to_string(i), &player);
            limb.transform().localPosition(
                Vector3(0.2f * static_cast<float>(i % 5) - 0.4f, 0.4f * static_cast<float>(i / 5) + 0.3f, 0));
            limb.AddComponent<BoxCollider>().size(Vector3(0.15f, 0.35f, 0.15f));
            limbs.push_back(&limb.transform());
        }
        for (int w = 0; w < 6; ++w) {
            SceneObject& wall = scene.CreateObject("Wall" + std::to_string(w));
            auto& set = wall.AddComponent<BoxSetCollider>();
            // 10 x 6 cells of 0.3 m with the middle of the grid cut out as a pose hole.
            for (int x = 0; x < 10; ++x)
                for (int y = 0; y < 7; ++y) {
                    bool hole = x >= 4 && x <= 5 && y >= 2 && y <= 5;
                    if (hole)
                        continue;
                    set.AddBox(Vector3(0.3f * static_cast<float>(x) - 1.35f,
                                       0.3f * static_cast<float>(y) + 0.15f, 0),
                               Vector3(0.3f, 0.3f, 0.2f));
                }
            wall.transform().position(Vector3(0, 0, 4.0f + 4.0f * static_cast<float>(w)));
            walls.push_back(&wall.transform());
        }
    }

    // What the game changes between two steps: the pose of every limb and the walls' places.
    void Advance() {
        ++step;
        float t = 0.02f * static_cast<float>(step);
        for (std::size_t i = 0; i < limbs.size(); ++i)
            limbs[i]->localRotation(
                Quaternion::Euler(30.0f * std::sin(t * 3.0f + static_cast<float>(i)), 0, 0));
        for (Transform* wall : walls) {
            Vector3 p = wall->position();
            p.z -= 4.0f * 0.02f;
            if (p.z < -4.0f)
                p.z += 24.0f;
            wall->position(p);
        }
    }
};

void BM_PhysicsGameWorkload(benchmark::State& state) {
    sgtest::LogCapture log;
    Engine engine;
    Workload work(engine.scene());
    PhysicsWorld* world = engine.scene().GetModule<PhysicsWorld>();
    // A full cycle of the walls, so every pairing has been met once before measuring.
    for (int i = 0; i < 700; ++i) {
        work.Advance();
        world->FixedStep(0.02f);
    }
    sgbench::AllocScope allocs;
    for (auto _ : state) {
        work.Advance();
        world->FixedStep(0.02f);
    }
    // Read before the counter map below takes its own node from the heap.
    const std::uint64_t made = allocs.count();
    state.counters["allocs"] = allocs.perIteration(state);
    // A steady-state step must not touch the heap; the smoke run fails on this error.
    if (made != 0)
        state.SkipWithError("a steady-state physics step allocated");
}
BENCHMARK(BM_PhysicsGameWorkload)->Unit(benchmark::kMicrosecond);

void BM_RagdollStep(benchmark::State& state) {
    sgtest::LogCapture log;
    Engine engine;
    sgtest::RegisterAllTypes();
    Resources::SetRoot(std::string(SG_TEST_FIXTURES) + "/physics");
    SceneObject& floor = engine.scene().CreateObject("Floor");
    floor.transform().position(Vector3(0, -0.5f, 0));
    floor.AddComponent<BoxCollider>().size(Vector3(40, 1, 40));
    Ref<SceneObject> original = Resources::Load<SceneObject>("Characters/Figure");
    Ref<SceneObject> figure = original ? Instantiate(*original) : Ref<SceneObject>();
    Ref<Ragdoll> ragdoll = figure ? figure->GetComponent<Ragdoll>() : Ref<Ragdoll>();
    if (!ragdoll) {
        state.SkipWithError("the ragdoll fixture did not load");
        return;
    }
    figure->transform().position(Vector3(0, 1.3f, 0));
    ragdoll->SetRagdoll(true);
    PhysicsWorld* world = engine.scene().GetModule<PhysicsWorld>();
    // Three seconds to fall and settle, then two more so every pool has seen the figure at rest.
    for (int i = 0; i < 250; ++i)
        world->FixedStep(0.02f);
    sgbench::AllocScope allocs;
    for (auto _ : state)
        world->FixedStep(0.02f);
    const std::uint64_t made = allocs.count();
    state.counters["allocs"] = allocs.perIteration(state);
    if (made != 0)
        state.SkipWithError("a step of the resting ragdoll allocated");
    Resources::UnloadAll();
}
BENCHMARK(BM_RagdollStep)->Unit(benchmark::kMicrosecond);

// The shipped character let go from the top of its jump's tuck: eleven bodies and ten joints
// falling a metre, then lying on the floor.
void BM_CharacterRagdollStep(benchmark::State& state) {
    sgtest::LogCapture log;
    Engine engine;
    sgtest::RegisterAllTypes();
    Resources::SetRoot(SG_DEFAULT_RESOURCES);
    SceneObject& floor = engine.scene().CreateObject("Floor");
    floor.transform().position(Vector3(0, -0.5f, 0));
    floor.AddComponent<BoxCollider>().size(Vector3(40, 1, 40));
    Ref<SceneObject> original = Resources::Load<SceneObject>("Characters/Player");
    Ref<SceneObject> player = original ? Instantiate(*original) : Ref<SceneObject>();
    Ref<Ragdoll> ragdoll = player ? player->GetComponent<Ragdoll>() : Ref<Ragdoll>();
    Ref<Animator> animator = player ? player->GetComponent<Animator>() : Ref<Animator>();
    if (!ragdoll || !animator) {
        state.SkipWithError("the character did not load");
        return;
    }
    animator->enabled(false);
    animator->Play("Sample_Jump", 0, 0.625f);
    animator->Update(0);
    PhysicsWorld* world = engine.scene().GetModule<PhysicsWorld>();
    world->FixedStep(0.02f);
    ragdoll->SetRagdoll(true);
    for (int i = 0; i < 250; ++i)
        world->FixedStep(0.02f);
    sgbench::AllocScope allocs;
    for (auto _ : state)
        world->FixedStep(0.02f);
    const std::uint64_t made = allocs.count();
    state.counters["allocs"] = allocs.perIteration(state);
    if (made != 0)
        state.SkipWithError("a step of the resting character allocated");
    Resources::UnloadAll();
}
BENCHMARK(BM_CharacterRagdollStep)->Unit(benchmark::kMicrosecond);

}  // namespace
