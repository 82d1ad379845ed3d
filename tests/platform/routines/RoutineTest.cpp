// Stepping a routine by hand: MoveNext()/Current() and what the frame holds.
// Nothing here needs an engine: yields are reported, never honoured.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/routines/Routine.h"
#include "tests/platform/routines/RoutineFixture.h"

namespace sgtest {
namespace {

using platform::Routine;
using platform::YieldKind;

Routine CoChild(std::vector<std::string>& log) {
    log.push_back("child ran");
    co_return;
}

Routine CoEveryKind(std::vector<std::string>& log, int& destroyed) {
    Probe probe(destroyed);
    log.push_back("1");
    co_yield nullptr;
    log.push_back("2");
    co_yield platform::WaitForSeconds{100.0f};
    log.push_back("3");
    co_yield CoChild(log);
    log.push_back("4");
    co_yield platform::RoutineHandle();
    log.push_back("5");
    platform::WaitUntil never([] { return false; });
    co_yield never;
    log.push_back("6");
}

TEST(RoutineManual, MoveNextRunsOneStepAndCurrentTellsWhatWasYielded) {
    std::vector<std::string> log;
    int destroyed = 0;
    Routine r = CoEveryKind(log, destroyed);
    EXPECT_EQ(r.Current(), YieldKind::None);
    EXPECT_TRUE(log.empty());  // lazy: nothing runs before the first step

    const YieldKind expected[] = {YieldKind::NextFrame, YieldKind::Seconds, YieldKind::Nested,
                                  YieldKind::Handle, YieldKind::Condition};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(r.MoveNext());
        EXPECT_EQ(r.Current(), expected[i]);
        EXPECT_EQ(log.size(), static_cast<std::size_t>(i + 1));
    }
    EXPECT_FALSE(r.MoveNext());
    EXPECT_EQ(r.Current(), YieldKind::None);
    EXPECT_TRUE(r.done());
    EXPECT_FALSE(r.MoveNext());
    // Waits are not honoured and the yielded child is discarded unrun when stepped by hand.
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(destroyed, 1);
}

TEST(RoutineManual, DestroyingARoutineMidwayDestroysItsLocalsAndAnUnrunChild) {
    std::vector<std::string> log;
    int destroyed = 0;
    {
        Routine r = CoEveryKind(log, destroyed);
        r.MoveNext();
        r.MoveNext();
        r.MoveNext();  // holds the yielded child
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "3"}));
}

TEST(RoutineManual, MovedFromAndEmptyRoutinesAreDone) {
    std::vector<std::string> log;
    int destroyed = 0;
    Routine a = CoEveryKind(log, destroyed);
    Routine b = std::move(a);
    EXPECT_FALSE(a.MoveNext());
    EXPECT_TRUE(b.MoveNext());
    Routine empty;
    EXPECT_TRUE(empty.done());
    EXPECT_FALSE(empty.MoveNext());
    EXPECT_EQ(empty.Current(), YieldKind::None);
    b = Routine();  // assignment destroys the old frame
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace sgtest
