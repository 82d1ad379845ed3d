// Posing one 15-bone character per iteration: sample two 1-second, 30 fps clips (a rotation key
// per frame on every bone, positions on the hips), blend them during a cross-fade and write the
// 15 bones. Cross-fades of 0.5 s follow each other, so most iterations blend.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "tests/bench/AllocCounter.h"
#include "tests/support/LogCapture.h"

using namespace platform;

namespace {

// One hips, four spine, two times three arm and two times two leg bones: 1 + 4 + 6 + 4 = 15.
constexpr int kBones = 15;

// Hips, a spine of four, two arms of three, two legs of two.
std::vector<std::string> BuildSkeleton(Scene& scene, SceneObject& character) {
    std::vector<std::string> paths;
    // Returns the new bone's path from the character, such as "Hips/Spine0", so that each call's
    // result can serve as the next call's parent.
    auto add = [&](const std::string& parentPath, const std::string& name) {
        Transform* parent =
            parentPath.empty() ? &character.transform() : character.transform().Find(parentPath);
        scene.CreateObject(name, &parent->sceneObject()).transform().localPosition(Vector3(0, 0.25f, 0));
        // For the thighs `parentPath` refers into `paths` itself, and this push_back may move the
        // strings, so it must not be read after this line.
        paths.push_back(parentPath.empty() ? name : parentPath + "/" + name);
        return paths.back();
    };
    std::string spine = add("", "Hips");
    for (int i = 0; i < 4; ++i)
        spine = add(spine, "Spine" + std::to_string(i));
    for (const char* side : {"L", "R"}) {
        std::string arm = add(spine, std::string("Arm") + side);
        arm = add(arm, std::string("Forearm") + side);
        add(arm, std::string("Hand") + side);
        add(add(paths.front(), std::string("Thigh") + side), std::string("Shin") + side);
    }
    return paths;
}

// Keys run from frame 0 to 30 inclusive, 31 in all, so t covers 0 to 1. The sine makes one full
// turn over that second and the last key matches the first, which lets the clip loop without a
// jump. `phase` sets the two clips apart, and the bone index shifts each bone's swing by one
// radian.
void MakeClip(AnimationClip& clip, const std::vector<std::string>& bones, float phase) {
    clip.length(1.0f);
    clip.frameRate(30.0f);
    clip.isLooping(true);
    for (std::size_t b = 0; b < bones.size(); ++b) {
        BoneTrack track;
        track.bone = bones[b];
        for (int f = 0; f <= 30; ++f) {
            float t = static_cast<float>(f) / 30.0f;
            float angle = 40.0f * std::sin(6.2831853f * t + phase + static_cast<float>(b));
            track.rotations.push_back({t, Quaternion::Euler(angle, angle * 0.5f, 0)});
            // Index 0 is the hips, the first path BuildSkeleton records.
            if (b == 0)
                track.positions.push_back({t, Vector3(0, 1.0f + 0.1f * std::sin(6.2831853f * t + phase), 0)});
        }
        clip.AddTrack(std::move(track));
    }
}

void BM_AnimPose(benchmark::State& state) {
    sgtest::LogCapture log;
    Engine engine;
    SceneObject& character = engine.scene().CreateObject("Character");
    std::vector<std::string> bones = BuildSkeleton(engine.scene(), character);
    if (static_cast<int>(bones.size()) != kBones) {
        state.SkipWithError("the skeleton does not have 15 bones");
        return;
    }
    AnimationClip run, jump;
    MakeClip(run, bones, 0.0f);
    MakeClip(jump, bones, 1.5f);
    AnimatorController controller;
    int base = controller.AddLayer("Base Layer");
    controller.AddState(base, "Run", Ref<AnimationClip>(&run));
    controller.AddState(base, "Jump", Ref<AnimationClip>(&jump));
    Animator& animator = character.AddComponent<Animator>();
    animator.runtimeAnimatorController(Ref<AnimatorController>(&controller));
    const int targets[] = {Animator::StringToHash("Run"), Animator::StringToHash("Jump")};
    int target = 0;
    // Starts a new fade only when none is running, flipping `target` between 0 and 1: the first
    // goes to Jump, the next to Run. At 1/60 s per update, a 0.5 s fade spans about 30 calls.
    auto poseOnce = [&] {
        if (!animator.IsInTransition(0)) {
            target = 1 - target;
            animator.CrossFadeInFixedTime(targets[target], 0.5f, 0);
        }
        animator.Update(1.0f / 60.0f);
    };
    // 120 updates are 2 s of animation, time for about four fades.
    for (int i = 0; i < 120; ++i)
        poseOnce();  // binds, and runs a few cross-fades
    if (!animator.isBound()) {
        state.SkipWithError("the animator did not bind");
        return;
    }
    Transform* hips = character.transform().Find("Hips");
    // Opened after the warm-up, so setup and binding allocations stay out of the count.
    sgbench::AllocScope allocs;
    for (auto _ : state) {
        poseOnce();
        Quaternion pose = hips->localRotation();
        benchmark::DoNotOptimize(pose);
    }
    state.counters["allocs"] = allocs.perIteration(state);
    // The controller and clips are locals declared after the engine and so destroyed before it;
    // the animator lets go of them while they still exist.
    animator.runtimeAnimatorController(nullptr);
}
BENCHMARK(BM_AnimPose)->Unit(benchmark::kMicrosecond);

}  // namespace
