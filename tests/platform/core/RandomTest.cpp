// The shared generator: xoshiro128** seeded through splitmix64, the same numbers on every
// platform for a seed. Expected draws were worked out with the published reference algorithms
// (splitmix64 of seed 0 starts 0xe220a8397b1dcdaf, as in its reference), not with this code.

#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

using platform::Random;
using platform::Vector3;

namespace {

TEST(RandomTest, ASeedGivesTheReferenceSequence) {
    struct Row {
        std::uint32_t seed;
        std::uint64_t first, second;
    };
    // Each 64-bit draw is two 32-bit outputs, the first one high.
    const Row rows[] = {
        {0, 0xcb75f2b449564572ull, 0x176fe55da6810796ull},
        {1, 0x0fc711e547364e13ull, 0x641142c21fe9de23ull},
        {42, 0x0c2ec5ae6d113d84ull, 0xefb7993ebb7e773aull},
    };
    for (const Row& r : rows) {
        // Random keeps one running state behind static calls, so each row seeds it afresh;
        // otherwise the second row would continue where the first one stopped.
        Random::InitState(r.seed);
        EXPECT_EQ(Random::NextBits64(), r.first) << "seed " << r.seed;
        EXPECT_EQ(Random::NextBits64(), r.second) << "seed " << r.seed;
    }
}

TEST(RandomTest, IntegerAndFloatDrawsOfSeedOne) {
    Random::InitState(1);
    // Each draw takes one 32-bit output mod 10. The first two are the halves of seed 1's first
    // 64-bit draw above: 0x0fc711e5 = 264704485 gives 5, 0x47364e13 = 1194741267 gives 7.
    std::vector<int> digits;
    for (int i = 0; i < 8; ++i)
        digits.push_back(Random::Range(0, 10));
    EXPECT_EQ(digits, (std::vector<int>{5, 7, 2, 1, 6, 6, 6, 5})) << "output mod 10";
    Random::InitState(1);
    // value() = (output >> 8) / (2^24 − 1): 0x0fc711 / 16777215 = 0.0616313.
    EXPECT_NEAR(Random::value(), 0.0616313f, 1e-6f);
    // The float overload takes the second output, 0x47364e / 16777215 = 0.2781724, and maps it to
    // about -0.4437. This holds only if value() used up exactly one output.
    EXPECT_NEAR(Random::Range(-1.0f, 1.0f), -1 + 2 * 0.2781724f, 1e-6f);
}

TEST(RandomTest, IntegerRangesStayInsideAndCoverEveryValue) {
    struct Row {
        const char* name;
        int minInclusive, maxExclusive;
    };
    const Row rows[] = {
        {"a die", 1, 7},
        {"around zero", -3, 3},
        {"a single value", 5, 6},
        {"the widest range", INT_MIN, INT_MAX},
    };
    Random::InitState(9);
    for (const Row& r : rows) {
        // Widened before subtracting: INT_MAX - INT_MIN is 4294967295, which would overflow an
        // int.
        const std::int64_t span = static_cast<std::int64_t>(r.maxExclusive) - r.minInclusive;
        // Left empty for a wide span, which turns the coverage check off, as 2000 draws cannot
        // reach four billion values.
        std::vector<int> seen(span <= 16 ? static_cast<std::size_t>(span) : 0, 0);
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(r.minInclusive, r.maxExclusive);
            // Fatal checks, because v - minInclusive indexes seen below and a stray draw must not
            // write outside it.
            ASSERT_GE(v, r.minInclusive) << r.name;
            ASSERT_LT(v, r.maxExclusive) << r.name;
            if (!seen.empty())
                ++seen[static_cast<std::size_t>(v - r.minInclusive)];
        }
        for (std::size_t k = 0; k < seen.size(); ++k)
            EXPECT_GT(seen[k], 0) << r.name << ": value " << r.minInclusive + static_cast<int>(k)
                                  << " never drawn";
    }
    EXPECT_EQ(Random::Range(4, 4), 4) << "an empty range gives its minimum";
    // A reversed range also gives its first argument.
    EXPECT_EQ(Random::Range(4, 2), 4);
}

TEST(RandomTest, DrawsAreEvenlySpreadOverTheRange) {
    // 60000 draws over 6 faces: 10000 each, a standard deviation of about 91.
    Random::InitState(3);
    int counts[6] = {};
    for (int i = 0; i < 60000; ++i)
        ++counts[Random::Range(0, 6)];
    for (int face = 0; face < 6; ++face)
        EXPECT_NEAR(counts[face], 10000, 500) << "face " << face;
    double sum = 0;
    for (int i = 0; i < 60000; ++i)
        sum += Random::value();
    // The mean of 60000 uniform draws has a standard deviation of about 0.289 / sqrt(60000) =
    // 0.0012, so 0.01 leaves ample room.
    EXPECT_NEAR(sum / 60000, 0.5, 0.01) << "mean of value()";
}

TEST(RandomTest, SpherePointsLieOnAndInsideTheUnitSphere) {
    Random::InitState(5);
    Vector3 mean;
    for (int i = 0; i < 4000; ++i) {
        Vector3 on = Random::onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
        mean += on;
        ASSERT_LE(Random::insideUnitSphere().magnitude(), 1.0f + 1e-6f);
    }
    mean = mean / 4000.0f;
    // With evenly spread directions the mean of 4000 unit vectors is typically about 1 /
    // sqrt(4000) = 0.016 long; a clear lean to one side would exceed 0.05.
    EXPECT_LT(mean.magnitude(), 0.05f) << "no direction favoured";
}

TEST(RandomTest, ReseedingRepeatsTheSequenceAndOtherSeedsDiffer) {
    Random::InitState(77);
    const std::uint64_t a = Random::NextBits64();
    Random::InitState(77);
    EXPECT_EQ(Random::NextBits64(), a);
    Random::InitState(78);
    EXPECT_NE(Random::NextBits64(), a);
}

}  // namespace
