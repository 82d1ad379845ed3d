// The routine pool seen through the allocation counter: a frame (and a started routine's task)
// freed is handed to the next routine of the same size without a new allocation; frames above
// the largest block class are allocated every time, and the counter sees them.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/routines/Generator.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutinePool.h"
#include "tests/bench/AllocCounter.h"

namespace {

using platform::Generator;
using platform::Routine;

class Host : public platform::Behaviour {};

// The body runs in two parts split by the yield, so a routine run to its end adds 2 to `steps` and
// one dropped before its first step adds nothing.
Routine CoTwoFrames(int& steps) {
    ++steps;
    co_yield nullptr;
    ++steps;
}

Generator<int> CoCount(int n) {
    for (int i = 0; i < n; ++i)
        co_yield i;
}

// `values` is written before the yield and read after it, so it has to live in the coroutine
// frame: 4096 ints, 16 KiB with 4-byte ints. Without the read after the yield, the compiler could
// keep the array out of the frame and the frame would be small.
Routine CoLarge(int& sum) {
    std::array<int, 4096> values{};
    values.back() = 3;
    co_yield nullptr;
    sum += values.back();
}

// Member order matters: the engine is built first and destroyed last, so `object` is released
// while the engine still exists.
struct Scene1 {
    platform::Engine engine{
        platform::EngineOptions{1, platform::kDefaultScreenWidth, platform::kDefaultScreenHeight}};
    platform::Ref<platform::SceneObject> object = platform::SceneObject::Create("Host");
    Host* host = &object->AddComponent<Host>();
};

// Allocations made by `run`, measured on its second call (the first one fills the pool).
std::uint64_t AllocationsOfSecondRun(const std::function<void()>& run) {
    run();
    // Read after the first run, so the blocks that run had to allocate are left out of the
    // difference.
    const std::uint64_t before = sgbench::AllocationCount();
    run();
    return sgbench::AllocationCount() - before;
}

TEST(RoutinePool, AFreedFrameServesTheNextRoutineOfItsSizeWithoutAnAllocation) {
    if (!platform::detail::RoutinePoolReuses())
        GTEST_SKIP() << "this build passes routine frames straight to operator new";
    Scene1 scene;
    int steps = 0;
    int sum = 0;
    struct Row {
        const char* name;
        std::function<void()> run;
        bool allocates;
    };
    const Row rows[] = {
        {"a routine stepped by hand to its end",
         [&] {
             // `r` goes out of scope when the lambda returns, which frees its frame in time for
             // the second run to reuse it.
             Routine r = CoTwoFrames(steps);
             while (r.MoveNext()) {
             }
         },
         false},
        {"a routine destroyed before its first step",
         [&] {
             Routine r = CoTwoFrames(steps);
             (void)r;
         },
         false},
        {"a generator pulled to its end",
         [&] {
             Generator<int> g = CoCount(3);
             while (g.MoveNext()) {
             }
         },
         false},
        {"a routine started on a behaviour and run to its end (frame, task, stack)",
         [&] {
             scene.host->StartRoutine(CoTwoFrames(steps));
             // Two frames take the routine through both its steps; one still suspended here would
             // keep its frame from the next run.
             scene.engine.RunFrames(2, 1.0f / 60.0f);
         },
         false},
        {"three routines alive at once, started and run to their ends",
         [&] {
             // All three are started before a frame runs, so the first run must leave three free
             // blocks behind, not one reused three times.
             for (int i = 0; i < 3; ++i)
                 scene.host->StartRoutine(CoTwoFrames(steps));
             scene.engine.RunFrames(2, 1.0f / 60.0f);
         },
         false},
        {"a frame above the largest block class",
         [&] {
             Routine r = CoLarge(sum);
             while (r.MoveNext()) {
             }
         },
         true},
    };
    for (const Row& row : rows) {
        const std::uint64_t made = AllocationsOfSecondRun(row.run);
        if (row.allocates)
            EXPECT_GE(made, 1u) << row.name;
        else
            EXPECT_EQ(made, 0u) << row.name;
    }
    // Each row runs twice, and each large routine adds 3: 2 x 3 = 6.
    EXPECT_EQ(sum, 6) << "the large frames ran to their ends";
    // Per run, the hand-stepped routine adds 2, the started one 2 and the three together 6; two
    // runs make 20. The routine destroyed unstarted adds 0, so the total also shows that creating
    // a routine does not run its body.
    EXPECT_EQ(steps, 2 * (2 + 2 + 2 * 3)) << "every started routine ran both its steps";
}

}  // namespace
