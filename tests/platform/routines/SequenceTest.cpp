// Lazy, re-enumerable sequences over generator coroutines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/routines/Sequence.h"
#include "tests/support/LogCapture.h"

namespace sgtest {
namespace {

using platform::Generator;
using platform::Sequence;

struct Trace {
    std::vector<std::string> events;
};

// Notes its own destruction as "release": it lives in the generator's frame until the frame is
// destroyed, whether the body ran to its end or not.
struct FrameProbe {
    FrameProbe(Trace& t) : trace(&t) {}
    // The source is nulled so that "release" is logged a single time. The argument made in
    // Counting is moved into the generator's frame, and the emptied temporary then dies silently.
    FrameProbe(FrameProbe&& o) noexcept : trace(o.trace) { o.trace = nullptr; }
    ~FrameProbe() {
        if (trace)
            trace->events.push_back("release");
    }
    Trace* trace;
};

// The body never uses the probe; as a parameter it is held by the frame and destroyed with it,
// even when the body has not started.
Generator<int> CoCount(Trace& t, int n, FrameProbe) {
    for (int i = 1; i <= n; ++i) {
        t.events.push_back("make " + std::to_string(i));
        co_yield i;
    }
}

Sequence<int> Counting(Trace& t, int n) {
    // The lambda is run for each enumeration and makes a fresh generator, so "begin" marks a new
    // start. It holds t by reference, so the Trace must outlive the sequence.
    return Sequence<int>([&t, n] {
        t.events.push_back("begin");
        return CoCount(t, n, FrameProbe(t));
    });
}

TEST(Sequence, NothingRunsUntilEnumeratedAndEveryEnumerationStartsOver) {
    Trace t;
    Sequence<int> s = Counting(t, 3);
    EXPECT_TRUE(t.events.empty());
    EXPECT_EQ(s.ToVector(), (std::vector<int>{1, 2, 3}));
    std::vector<int> again;
    for (int x : s)
        again.push_back(x);
    EXPECT_EQ(again, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(t.events, (std::vector<std::string>{"begin", "make 1", "make 2", "make 3", "release", "begin",
                                                  "make 1", "make 2", "make 3", "release"}));
}

TEST(Sequence, LeavingALoopEarlyReleasesTheEnumeration) {
    Trace t;
    Sequence<int> s = Counting(t, 100);
    for (int x : s) {
        if (x == 2)
            break;
    }
    EXPECT_EQ(t.events, (std::vector<std::string>{"begin", "make 1", "make 2", "release"}));

    t.events.clear();
    {
        // The inner scope ends the enumerator's life before the log is checked. A single step has
        // been taken, so "make 2" is missing.
        auto e = s.GetEnumerator();
        ASSERT_TRUE(e.MoveNext());
        EXPECT_EQ(e.Current(), 1);
    }
    EXPECT_EQ(t.events, (std::vector<std::string>{"begin", "make 1", "release"}));
}

TEST(Sequence, TwoEnumerationsAtOnceAreIndependent) {
    Trace t;
    Sequence<int> s = Counting(t, 3);
    std::vector<std::pair<int, int>> pairs;
    for (int a : s)
        for (int b : s)
            pairs.emplace_back(a, b);
    // Nine pairs are 3 times 3. If both loops shared one position, the inner loop would use up the
    // values and the outer would stop early.
    EXPECT_EQ(pairs.size(), 9u);
    EXPECT_EQ(pairs.front(), std::make_pair(1, 1));
    EXPECT_EQ(pairs.back(), std::make_pair(3, 3));
}

TEST(Sequence, ViewReadsTheListAgainAndOwnKeepsItsCopy) {
    std::vector<std::string> list{"a", "b"};
    // The view refers to the list itself, which must outlive it, so it sees the later "c". Own
    // took its copy before the push_back.
    Sequence<std::string> view = Sequence<std::string>::View(list);
    Sequence<std::string> owned = Sequence<std::string>::Own(list);
    list.push_back("c");
    EXPECT_EQ(view.ToVector(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(owned.ToVector(), (std::vector<std::string>{"a", "b"}));
    Sequence<std::string> copy = owned;
    EXPECT_EQ(copy.Count(), 2);
}

TEST(Sequence, EmptySequencesGiveNothing) {
    Sequence<int> none;
    EXPECT_EQ(none.Count(), 0);
    EXPECT_FALSE(none.GetEnumerator().MoveNext());
    EXPECT_TRUE(Sequence<int>::Own({}).ToVector().empty());
}

Generator<int> CoThrowsAfterOne() {
    co_yield 1;
    throw std::runtime_error("broken source");
}

TEST(Sequence, AnExceptionInsideEndsTheEnumerationWithALoggedError) {
    LogCapture log;
    Sequence<int> s([] { return CoThrowsAfterOne(); });
    // The value yielded before the throw is kept, and the exception ends the loop inside ToVector
    // without reaching the caller.
    EXPECT_EQ(s.ToVector(), (std::vector<int>{1}));
    EXPECT_TRUE(log.HasError("[Routine] sequence ended by an exception: broken source")) << log.Dump();
}

}  // namespace
}  // namespace sgtest
