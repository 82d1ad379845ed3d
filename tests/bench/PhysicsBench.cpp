// One physics step of the game's own workload, the Godot peer's wall run (tests/bench/PeerWorkload.h):
// a jumping kinematic player of 15 bone boxes, six walls of 63 boxes sliding towards it by their
// transforms at 4 m/s, and one overlap query per limb box before each step; BM_PhysicsBareBullet
// (PhysicsBareBench.cpp) is the same step on Bullet alone. And one step of a fallen ragdoll (the
// test fixture's jointed figure) lying at rest on a floor.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxSetCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "tests/bench/AllocCounter.h"
#include "tests/bench/PeerWorkload.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"

using namespace platform;
namespace peer = sgbench::peer;

namespace {

// The peer finds the player's contacts by its queries only: the player and the walls never pair.
constexpr int kPlayerLayer = 8;
constexpr int kWallLayer = 9;

struct Workload {
    Transform* bones[peer::kBoneCount] = {};
    Transform* walls[peer::kWallCount] = {};
    peer::BonePose pose[peer::kBoneCount];
    peer::JumpAnimation animation;
    Collider* results[peer::kMaxQueryResults] = {};
    int step = 0;
    long long hits = 0;

    explicit Workload(Scene& scene) {
        Physics::IgnoreLayerCollision(kPlayerLayer, kWallLayer);
        SceneObject& player = scene.CreateObject("Player");
        player.layer(kPlayerLayer);
        player.AddComponent<Rigidbody>().isKinematic(true);
        for (int i = 0; i < peer::kBoneCount; ++i) {
            const peer::Bone& bone = peer::BoneAt(i);
            SceneObject* parent = bone.parent < 0 ? &player : &bones[bone.parent]->sceneObject();
            SceneObject& object = scene.CreateObject("Bone" + std::to_string(i), parent);
            object.layer(kPlayerLayer);
            object.transform().localPosition(bone.joint);
            auto& box = object.AddComponent<BoxCollider>();
            box.size(bone.size);
            box.center(bone.centre);
            bones[i] = &object.transform();
        }
        const std::vector<peer::WallBox> boxes = peer::WallBoxes();
        for (int w = 0; w < peer::kWallCount; ++w) {
            SceneObject& wall = scene.CreateObject("Wall" + std::to_string(w));
            wall.layer(kWallLayer);
            auto& set = wall.AddComponent<BoxSetCollider>();
            for (const peer::WallBox& b : boxes)
                set.AddBox(b.center, b.size);
            wall.transform().position(Vector3(0, 0, peer::WallStartZ(w)));
            walls[w] = &wall.transform();
        }
    }

    // What the game does between two steps: poses the figure, moves the walls, asks what each
    // limb box overlaps.
    void Advance() {
        ++step;
        animation.Pose(step, pose);
        for (int i = 0; i < peer::kBoneCount; ++i) {
            bones[i]->localPosition(pose[i].localPosition);
            bones[i]->localRotation(pose[i].localRotation);
        }
        for (Transform* wall : walls) {
            Vector3 p = wall->position();
            p.z = peer::NextWallZ(p.z);
            wall->position(p);
        }
        for (int i = 0; i < peer::kBoneCount; ++i) {
            const peer::Bone& bone = peer::BoneAt(i);
            hits +=
                Physics::OverlapBoxNonAlloc(bones[i]->TransformPoint(bone.centre), bone.size * 0.5f, results,
                                            peer::kMaxQueryResults, bones[i]->rotation(), 1 << kWallLayer);
        }
    }
};

void BM_PhysicsGameWorkload(benchmark::State& state) {
    sgtest::LogCapture log;
    Engine engine;
    Workload work(engine.scene());
    PhysicsWorld* world = engine.scene().GetModule<PhysicsWorld>();
    for (int i = 0; i < peer::kWarmupSteps; ++i) {
        work.Advance();
        world->FixedStep(peer::kStep);
    }
    const long long hitsBefore = work.hits;
    sgbench::AllocScope allocs;
    for (auto _ : state) {
        work.Advance();
        world->FixedStep(peer::kStep);
    }
    // Read before the counter map below takes its own node from the heap.
    const std::uint64_t made = allocs.count();
    state.counters["allocs"] = allocs.perIteration(state);
    // Limb/wall overlaps a step: the bare twin must find the same.
    state.counters["hits"] =
        static_cast<double>(work.hits - hitsBefore) / static_cast<double>(state.iterations());
    // A steady-state step must not touch the heap; the smoke run fails on this error.
    if (made != 0)
        state.SkipWithError("a steady-state physics step allocated");
}
BENCHMARK(BM_PhysicsGameWorkload)->Unit(benchmark::kMicrosecond);

// Lets a fallen figure settle for five seconds, then times steps of it at rest; a step that
// allocates is an error.
void StepAtRest(benchmark::State& state, PhysicsWorld& world, const char* allocError) {
    for (int i = 0; i < 250; ++i)
        world.FixedStep(0.02f);
    sgbench::AllocScope allocs;
    for (auto _ : state)
        world.FixedStep(0.02f);
    const std::uint64_t made = allocs.count();
    state.counters["allocs"] = allocs.perIteration(state);
    if (made != 0)
        state.SkipWithError(allocError);
}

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
    StepAtRest(state, *world, "a step of the resting ragdoll allocated");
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
    StepAtRest(state, *world, "a step of the resting character allocated");
    Resources::UnloadAll();
}
BENCHMARK(BM_CharacterRagdollStep)->Unit(benchmark::kMicrosecond);

}  // namespace
