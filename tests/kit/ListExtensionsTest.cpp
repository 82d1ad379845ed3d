/*
 * Checks the list helpers for their results and for when they read their input. Most of them
 * return a Sequence that does its work only when enumerated, so several tests compare the state
 * before and after enumeration. Traced supplies a source that logs its enumeration, reads and
 * release into a Trace, which makes laziness, read counts and release order visible. Join and
 * Selections turn nested character sequences into strings that can be compared.
 */
#include "kit/ListExtensions.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/core/SceneObject.h"
#include "tests/support/EngineTest.h"

namespace {

using platform::Generator;
using platform::Sequence;
using Strings = std::vector<std::string>;

class ListExtensionsTest : public sgtest::EngineTest {};

// A source that writes down what happens to it: "enumerate", every element made, and
// "release" when its enumerator is destroyed.
struct Trace {
    Strings events;
    // Passing 0 to rfind allows a match only at the start of the event, so this counts events that
    // begin with prefix. Names used in one Trace should therefore not be prefixes of each other.
    int Count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }
};

// Logs the release from its destructor. Held by a coroutine frame, it fires when that frame is
// destroyed, whether the source was read to its end or abandoned halfway.
struct ReleaseNote {
    ReleaseNote(Trace& t, std::string n) : trace(&t), name(std::move(n)) {}
    // The moved-from note is disarmed. Otherwise the temporary passed to CoTraced would log a
    // release of its own and the counts would be too high.
    ReleaseNote(ReleaseNote&& o) noexcept : trace(o.trace), name(std::move(o.name)) { o.trace = nullptr; }
    ~ReleaseNote() {
        if (trace)
            trace->events.push_back("release " + name);
    }
    Trace* trace;
    std::string name;
};

// The unnamed ReleaseNote is never used in the body; it is there to live as long as the coroutine
// frame. The name and items are taken by value because the body runs on after the call has
// returned, while the Trace is only referenced and must outlive the generator. A request past the
// last element logs no read.
template <class T>
Generator<T> CoTraced(Trace& t, std::string name, std::vector<T> items, ReleaseNote) {
    for (const T& x : items) {
        t.events.push_back("read " + name);
        co_yield x;
    }
}

template <class T>
Sequence<T> Traced(Trace& t, std::string name, std::vector<T> items) {
    return Sequence<T>([&t, name, items] {
        // Logged in the plain lambda and not in the coroutine, so it is recorded when the
        // enumerator is made, before an element is asked for.
        t.events.push_back("enumerate " + name);
        return CoTraced<T>(t, name, items, ReleaseNote(t, name));
    });
}

std::string Join(const Sequence<char>& s) {
    std::string out;
    for (char c : s)
        out += c;
    return out;
}

// One empty selection gives {""}, while no selections at all give {}; the Perm table relies on
// that difference.
Strings Selections(const Sequence<Sequence<char>>& perms) {
    Strings out;
    for (const auto& p : perms)
        out.push_back(Join(p));
    return out;
}

TEST_F(ListExtensionsTest, RandomOfAnEmptyListIsTheDefaultValue) {
    EXPECT_EQ(ListExtensions::Random(std::vector<int>{}), 0);
    EXPECT_EQ(ListExtensions::Random(std::vector<std::string>{}), "");
    EXPECT_FALSE(ListExtensions::Random(std::vector<platform::Ref<platform::SceneObject>>{}));
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(ListExtensionsTest, RandomOfOneElementIsAlwaysThatElement) {
    const std::vector<std::string> one{"only"};
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(ListExtensions::Random(one), "only");
}

TEST_F(ListExtensionsTest, RandomReachesEveryElementAboutEqually) {
    const std::vector<int> four{10, 20, 30, 40};
    std::map<int, int> hits;
    for (int i = 0; i < 4000; ++i)
        ++hits[ListExtensions::Random(four)];
    // Only drawn values get a key, so the loop below could not notice a value that never came up.
    // This check does.
    ASSERT_EQ(hits.size(), 4u);
    for (const auto& [value, count] : hits) {
        EXPECT_GT(count, 850) << value;  // 1000 expected; about five standard deviations of slack
        EXPECT_LT(count, 1150) << value;
    }
}

TEST_F(ListExtensionsTest, ShuffleGivesANewOrderOfTheSameElementsAtEveryEnumeration) {
    std::vector<int> items;
    for (int i = 0; i < 12; ++i)
        items.push_back(i);
    Sequence<int> shuffled = ListExtensions::Shuffle(items);
    std::vector<int> first = shuffled.ToVector();
    std::vector<int> second = shuffled.ToVector();
    // Twelve elements have 479,001,600 orders, so two fair shuffles agreeing by chance is
    // negligible.
    EXPECT_NE(first, second);
    EXPECT_NE(first, items);
    // Sorting destroys the orders, so it has to follow the comparisons above. Since items is
    // ascending, a sorted shuffle equals it only if nothing was lost or doubled.
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(first, items);
    EXPECT_EQ(second, items);
}

TEST_F(ListExtensionsTest, ShuffleIsLazyAndReadsTheWholeSourceBeforeItsFirstElement) {
    Trace t;
    Sequence<int> shuffled = ListExtensions::Shuffle(Traced<int>(t, "src", {1, 2, 3, 4}));
    EXPECT_TRUE(t.events.empty());
    auto e = shuffled.GetEnumerator();
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(t.Count("read src"), 4);
    // The shuffled enumerator is still alive here, so the release comes from the source having
    // been drained and not from e going away.
    EXPECT_EQ(t.Count("release src"), 1);
}

TEST_F(ListExtensionsTest, SplitCutsConsecutiveChunks) {
    using Chunks = std::vector<std::vector<int>>;
    struct Row {
        const char* name;
        std::vector<int> items;
        int size;
        Chunks expected;
    };
    // The last chunk keeps the remainder: 7 items by 3 give sizes 3, 3 and 1. An empty list gives
    // no chunks, not one empty chunk.
    const Row rows[] = {
        {"seven by three", {1, 2, 3, 4, 5, 6, 7}, 3, {{1, 2, 3}, {4, 5, 6}, {7}}},
        {"exact multiple", {1, 2, 3, 4}, 2, {{1, 2}, {3, 4}}},
        {"chunk larger than the list", {1, 2}, 5, {{1, 2}}},
        {"empty", {}, 3, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ListExtensions::Split(row.items, row.size).ToVector(), row.expected);
    }
}

TEST_F(ListExtensionsTest, SplitBySizeBelowOneLogsAndGivesNothing) {
    Sequence<std::vector<int>> chunks = ListExtensions::Split(std::vector<int>{1, 2, 3}, 0);
    EXPECT_EQ(log.CountErrors(), 0);  // nothing happens before enumeration
    // Count enumerates the sequence, and that is what triggers the error expected next.
    EXPECT_EQ(chunks.Count(), 0);
    EXPECT_TRUE(log.HasError("[ListExtensions] Split")) << log.Dump();
}

TEST_F(ListExtensionsTest, PermListsOrderedSelectionsByPosition) {
    const std::vector<char> abc{'a', 'b', 'c'};
    struct Row {
        const char* name;
        std::vector<char> items;
        std::optional<int> elementNum;
        Strings expected;
    };
    // Selections come in the order of source positions, and without a number all elements are
    // used. Choosing 2 of 3 gives 3 * 2 = 6 selections, choosing 0 gives exactly one, and a number
    // below 0 or above the size gives none.
    const Row rows[] = {
        {"every permutation", abc, std::nullopt, {"abc", "acb", "bac", "bca", "cab", "cba"}},
        {"pairs", abc, 2, {"ab", "ac", "ba", "bc", "ca", "cb"}},
        {"one", abc, 1, {"a", "b", "c"}},
        {"none chosen gives one empty selection", abc, 0, {""}},
        {"more than there are", abc, 4, {}},
        {"negative", abc, -1, {}},
        {"empty source gives one empty selection", {}, std::nullopt, {""}},
        {"equal elements at different positions are distinct", {'x', 'x'}, std::nullopt, {"xx", "xx"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Selections(ListExtensions::Perm(row.items, row.elementNum)), row.expected);
    }
}

TEST_F(ListExtensionsTest, PermSelectionsStayValidAndEnumeratingAgainReadsTheSourceAgain) {
    std::vector<char> items{'a', 'b'};
    auto perms = ListExtensions::Perm(items);
    std::vector<Sequence<char>> kept;
    for (const auto& p : perms)
        kept.push_back(p);
    items[0] = 'z';  // read again by a new enumeration, but not by selections already made
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(Join(kept[0]), "ab");
    EXPECT_EQ(Join(kept[1]), "ba");
    // Seeing 'z' here means that perms refers to items and holds no copy, so items has to outlive
    // it.
    EXPECT_EQ(Selections(perms), (Strings{"zb", "bz"}));
}

TEST_F(ListExtensionsTest, ZipPairIsAsLongAsTheShorterInput) {
    const std::vector<int> three{1, 2, 3};
    const std::vector<std::string> five{"a", "b", "c", "d", "e"};
    using Pairs = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(ListExtensions::ZipPair(three, five).ToVector(), (Pairs{{1, "a"}, {2, "b"}, {3, "c"}}));
    using Reverse = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(ListExtensions::ZipPair(five, three).ToVector(), (Reverse{{"a", 1}, {"b", 2}, {"c", 3}}));
    EXPECT_TRUE(ListExtensions::ZipPair(std::vector<int>{}, five).ToVector().empty());
}

TEST_F(ListExtensionsTest, ZipPairReadsOneMoreOfALongerSelfAndReleasesSelfFirst) {
    struct Row {
        const char* name;
        int selfCount, otherCount;
        int selfReads, otherReads;
    };
    // Self is asked before other in each round. With 5 and 3, self yields a fourth element before
    // other turns out to be finished, hence 4 and 3 reads. With 3 and 5, self ends the fourth
    // round first and other is not asked again, hence 3 and 3.
    const Row rows[] = {
        {"self longer", 5, 3, 4, 3},
        {"self shorter", 3, 5, 3, 3},
        {"same length", 3, 3, 3, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Trace t;
        // C++ leaves the order in which the two arguments are built open, but that cannot disturb
        // the log, as Traced records nothing until it is enumerated.
        auto zipped = ListExtensions::ZipPair(Traced<int>(t, "self", std::vector<int>(row.selfCount, 1)),
                                              Traced<int>(t, "other", std::vector<int>(row.otherCount, 2)));
        EXPECT_TRUE(t.events.empty());
        EXPECT_EQ(zipped.Count(), std::min(row.selfCount, row.otherCount));
        // Guards the fixed indices and the end() - 2 range below, which would be out of bounds on
        // a shorter log.
        ASSERT_GE(t.events.size(), 4u);
        EXPECT_EQ(t.events[0], "enumerate other");
        EXPECT_EQ(t.events[1], "enumerate self");
        EXPECT_EQ(t.Count("read self"), row.selfReads);
        EXPECT_EQ(t.Count("read other"), row.otherReads);
        EXPECT_EQ(Strings(t.events.end() - 2, t.events.end()), (Strings{"release self", "release other"}));
    }
}

TEST_F(ListExtensionsTest, ZipPairAbandonedEarlyReleasesSelfThenOther) {
    Trace t;
    auto zipped =
        ListExtensions::ZipPair(Traced<int>(t, "self", {1, 2, 3}), Traced<int>(t, "other", {4, 5, 6}));
    for (const auto& pair : zipped) {
        EXPECT_EQ(pair, std::make_pair(1, 4));
        // Leaving the loop destroys its enumerator, so both releases are logged by the time of the
        // check although zipped still exists.
        break;
    }
    EXPECT_EQ(t.events, (Strings{"enumerate other", "enumerate self", "read self", "read other",
                                 "release self", "release other"}));
}

}  // namespace
