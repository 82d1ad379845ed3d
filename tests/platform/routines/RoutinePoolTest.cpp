// Routines whose frames and tasks come from the routine pool behave as before: chains nested
// deeper than a task keeps inline run and unwind in order and are destroyed whole when stopped;
// frames larger than the largest block class keep their locals; frames reused by later routines
// start clean.

#include <array>
#include <string>

#include "platform/routines/RoutineScheduler.h"
#include "tests/platform/routines/RoutineFixture.h"

namespace sgtest {
namespace {

using platform::Routine;
using platform::RoutineHandle;

// depth 1 is the leaf: it marks, waits `leafFrames` frames, marks again.
Routine CoChain(Recorder& r, int depth, int leafFrames, int& destroyed) {
    Probe probe(destroyed);
    if (depth == 1) {
        r.Mark("leaf-in");
        for (int i = 0; i < leafFrames; ++i)
            co_yield nullptr;
        r.Mark("leaf-out");
        co_return;
    }
    Routine child = CoChain(r, depth - 1, leafFrames, destroyed);
    co_yield std::move(child);
    r.Mark("out" + std::to_string(depth));
}

TEST_F(RoutineTest, ChainsDeeperThanTheInlineFramesRunUnwindAndStopWhole) {
    // 8 frames fit inside a task; 9 spills one; 20 spills many.
    for (const int depth : {8, 9, 20}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        {
            Stage stage;
            int destroyed = 0;
            RoutineHandle h = stage.host->StartRoutine(CoChain(*stage.host, depth, 2, destroyed));
            stage.Frames(3);
            Events expected{"leaf-in@0", "leaf-out@2"};
            for (int d = 2; d <= depth; ++d)
                expected.push_back("out" + std::to_string(d) + "@2");
            EXPECT_EQ(stage.host->events, expected);
            EXPECT_TRUE(h.isDone());
            EXPECT_EQ(destroyed, depth);
        }
        {
            Stage stage;
            int destroyed = 0;
            RoutineHandle h = stage.host->StartRoutine(CoChain(*stage.host, depth, 5, destroyed));
            stage.Frames(1);
            stage.host->StopRoutine(h);
            EXPECT_EQ(destroyed, depth) << "every frame of the chain is destroyed by the stop";
            stage.Frames(6);
            EXPECT_EQ(stage.host->events, (Events{"leaf-in@0"}));
        }
    }
}

// 16 KB of locals: above every block class, so the frame comes from operator new itself.
Routine CoLargeFrame(Recorder& r, int seed) {
    std::array<int, 4096> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = seed + static_cast<int>(i);
    co_yield nullptr;
    co_yield nullptr;
    bool intact = true;
    for (std::size_t i = 0; i < values.size(); ++i)
        intact = intact && values[i] == seed + static_cast<int>(i);
    r.Mark(intact ? "intact" : "corrupt");
}

TEST_F(RoutineTest, FramesAboveTheLargestBlockClassKeepTheirLocals) {
    host->StartRoutine(CoLargeFrame(*host, 7));
    host->StartRoutine(CoLargeFrame(*host, 1000));
    Frames(3);
    EXPECT_EQ(host->events, (Events{"intact@2", "intact@2"}));
}

// Its locals are written in its first step and read back frames later.
Routine CoOwnIndex(Recorder& r, int index, int frames) {
    int mine = index;
    std::string name = "r" + std::to_string(index);
    for (int i = 0; i < frames; ++i)
        co_yield nullptr;
    r.Mark(mine == index ? name : "wrong");
}

TEST_F(RoutineTest, ManyLiveRoutinesThenTheirReusedFramesEachKeepTheirOwnLocals) {
    constexpr int kRoutines = 200;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        host->events.clear();
        // Different lengths, so frames are freed out of the order they were taken in.
        for (int i = 0; i < kRoutines; ++i)
            host->StartRoutine(CoOwnIndex(*host, i, 1 + (i * 7) % 5));
        Frames(6);
        ASSERT_EQ(host->events.size(), static_cast<std::size_t>(kRoutines));
        std::vector<bool> seen(kRoutines, false);
        for (const std::string& e : host->events) {
            const std::string name = e.substr(0, e.find('@'));
            ASSERT_EQ(name[0], 'r') << e;
            const int index = std::stoi(name.substr(1));
            ASSERT_TRUE(index >= 0 && index < kRoutines) << e;
            EXPECT_FALSE(seen[static_cast<std::size_t>(index)]) << e;
            seen[static_cast<std::size_t>(index)] = true;
            const int frame = std::stoi(e.substr(e.find('@') + 1));
            EXPECT_EQ(frame, platform::Time::frameCount() - 6 + 1 + (index * 7) % 5) << e;
        }
    }
}

}  // namespace
}  // namespace sgtest
