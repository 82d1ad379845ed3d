// The order statistics of --stats: worked by hand on small sets of frame times, and a run longer
// than the storage keeps its latest frames while the count and maximum still see every frame.

#include <gtest/gtest.h>

#include <vector>

#include "platform/host/FrameTimes.h"

namespace {

using platform::FrameTimes;
using platform::FrameTimesSummary;

FrameTimesSummary SummaryOf(const std::vector<double>& seconds, std::size_t capacity) {
    FrameTimes times(capacity);
    for (double s : seconds)
        times.Add(s);
    return times.Summarize();
}

TEST(FrameTimes, MedianP95AndMaxOfHandWorkedSets) {
    const struct {
        const char* name;
        std::vector<double> seconds;
        double median, p95, max;
    } rows[] = {
        // One frame: every figure is that frame.
        {"one", {0.004}, 0.004, 0.004, 0.004},
        // Odd count, out of order: sorted 1 2 3 5 9, middle 3; ceil(0.95 x 5) = 5th = 9.
        {"five", {0.005, 0.001, 0.009, 0.003, 0.002}, 0.003, 0.009, 0.009},
        // Even count: the mean of the two middle ones, (2 + 4) / 2.
        {"four", {0.004, 0.001, 0.008, 0.002}, 0.003, 0.008, 0.008},
        // 1..20 ms: median (10 + 11) / 2; ceil(0.95 x 20) = 19th = 19 ms, below the 20 ms maximum.
        {"twenty",
         {0.001, 0.002, 0.003, 0.004, 0.005, 0.006, 0.007, 0.008, 0.009, 0.010,
          0.011, 0.012, 0.013, 0.014, 0.015, 0.016, 0.017, 0.018, 0.019, 0.020},
         0.0105,
         0.019,
         0.020},
    };
    for (const auto& row : rows) {
        FrameTimesSummary s = SummaryOf(row.seconds, 64);
        EXPECT_EQ(s.count, static_cast<long long>(row.seconds.size())) << row.name;
        EXPECT_EQ(s.held, row.seconds.size()) << row.name;
        EXPECT_DOUBLE_EQ(s.medianSeconds, row.median) << row.name;
        EXPECT_DOUBLE_EQ(s.p95Seconds, row.p95) << row.name;
        EXPECT_DOUBLE_EQ(s.maxSeconds, row.max) << row.name;
    }
}

TEST(FrameTimes, ARunWithoutFramesSummarisesToZeros) {
    FrameTimesSummary s = SummaryOf({}, 16);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.held, 0u);
    EXPECT_EQ(s.medianSeconds, 0.0);
    EXPECT_EQ(s.p95Seconds, 0.0);
    EXPECT_EQ(s.maxSeconds, 0.0);
}

TEST(FrameTimes, ALongerRunKeepsItsLatestFramesAndStillCountsAndMaxesAll) {
    // Capacity 3: a 50 ms hitch first, then 1 2 3 4 5 ms. The latest three are 3 4 5 (median 4);
    // six frames were seen and the hitch is still the maximum.
    FrameTimesSummary s = SummaryOf({0.050, 0.001, 0.002, 0.003, 0.004, 0.005}, 3);
    EXPECT_EQ(s.count, 6);
    EXPECT_EQ(s.held, 3u);
    EXPECT_DOUBLE_EQ(s.medianSeconds, 0.004);
    EXPECT_DOUBLE_EQ(s.p95Seconds, 0.005);
    EXPECT_DOUBLE_EQ(s.maxSeconds, 0.050);
}

TEST(FrameTimes, WithoutStorageOnlyTheCountAndMaximumAreKept) {
    FrameTimesSummary s = SummaryOf({0.002, 0.007, 0.001}, 0);
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(s.held, 0u);
    EXPECT_EQ(s.medianSeconds, 0.0);
    EXPECT_DOUBLE_EQ(s.maxSeconds, 0.007);
}

}  // namespace
