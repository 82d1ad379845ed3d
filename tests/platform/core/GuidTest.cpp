// 128-bit identifiers: the text form, the version-4 layout of new ones, order, hashing.

#include "platform/core/Guid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unordered_set>

#include "platform/core/Random.h"

using platform::Guid;
using platform::Random;

namespace {

// The high half fills the first three groups (8, 4 and 4 digits), the low half the last two (4 and
// 12). With 1 in each half, a lost leading zero or swapped halves would show.
TEST(GuidTest, TextFormIsFiveLowerCaseGroupsWithLeadingZeros) {
    struct Row {
        Guid guid;
        const char* text;
    };
    const Row rows[] = {
        {Guid{0x0123456789abcdefull, 0xfedcba9876543210ull}, "01234567-89ab-cdef-fedc-ba9876543210"},
        {Guid{0x1ull, 0x1ull}, "00000000-0000-0001-0000-000000000001"},
        {Guid{0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull}, "ffffffff-ffff-ffff-ffff-ffffffffffff"},
        {Guid::Empty(), "00000000-0000-0000-0000-000000000000"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.guid.ToString(), r.text);
}

TEST(GuidTest, NewGuidsAreVersionFourFromTheSharedGenerator) {
    // Seed 1 draws 0x0fc711e547364e13 and 0x641142c21fe9de23 (see RandomTest); the version
    // nibble becomes 4 and the top bits of the fourth group 10: 0x64… → 0xa4….
    Random::InitState(1);
    // The third group is drawn as 4e13 and so starts with 4 already; the loop below shows the
    // version digit on a thousand other draws.
    EXPECT_EQ(Guid::NewGuid().ToString(), "0fc711e5-4736-4e13-a411-42c21fe9de23");

    Random::InitState(2);
    // The set relies on both std::hash and equality of Guid.
    std::unordered_set<Guid> seen;
    for (int i = 0; i < 1000; ++i) {
        Guid g = Guid::NewGuid();
        std::string text = g.ToString();
        ASSERT_EQ(text[14], '4') << text;
        ASSERT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        ASSERT_FALSE(g.IsEmpty());
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 1000u) << "no repeats";
}

TEST(GuidTest, OrderComparesTheHighHalfFirst) {
    // a comes before b although its low half is larger (9 against 0); b and c tie on the high
    // half, so the low one decides.
    const Guid a{1, 9}, b{2, 0}, c{2, 1};
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b < c);
    EXPECT_FALSE(c < a);
    // std::set needs a strict order, in which nothing is less than itself.
    EXPECT_FALSE(b < b);
    std::set<Guid> ordered{c, a, b};
    EXPECT_EQ(*ordered.begin(), a);
    EXPECT_EQ(*ordered.rbegin(), c);
    EXPECT_TRUE(Guid::Empty().IsEmpty());
    EXPECT_FALSE((Guid{0, 1}).IsEmpty());
    // Equal identifiers must hash alike, or unordered containers would fail to find them.
    EXPECT_EQ(std::hash<Guid>{}(Guid{5, 6}), std::hash<Guid>{}(Guid{5, 6}));
}

}  // namespace
