/*
 * Checks the conversion of whole seconds to timer text, the zero padding and the digit count of
 * TimeUtil against literal values.
 */
#include "kit/utils/TimeUtil.h"

#include <gtest/gtest.h>

namespace Corvix::Scripts::Utils {

// Forwards to PaddingZero for the tests. It has to stay outside the unnamed namespace for a header
// to be able to name it as a friend.
struct TimeUtilTestAccess {
    static std::string PaddingZero(int value, int digits) { return TimeUtil::PaddingZero(value, digits); }
};

namespace {

TEST(TimeUtil, ToTimerTextShowsMinutesAndSecondsOfAtLeastTwoDigits) {
    // Minutes are not folded into hours: 6000 seconds give 100 minutes, and the field grows to
    // three digits.
    const std::pair<int, const char*> rows[] = {
        {0, "00:00"},     {65, "01:05"}, {599, "09:59"}, {3600, "60:00"},
        {6000, "100:00"}, {59, "00:59"}, {60, "01:00"},
    };
    for (const auto& [seconds, text] : rows)
        EXPECT_EQ(TimeUtil::ToTimerText(seconds), text) << seconds;
}

TEST(TimeUtil, PaddingZeroPutsZerosInFrontAndNeverCuts) {
    EXPECT_EQ(TimeUtilTestAccess::PaddingZero(7, 3), "007");
    EXPECT_EQ(TimeUtilTestAccess::PaddingZero(1234, 2), "1234");
    EXPECT_EQ(TimeUtilTestAccess::PaddingZero(0, 2), "00");
    EXPECT_EQ(TimeUtilTestAccess::PaddingZero(5, 0), "5");
}

TEST(TimeUtil, DigitCountsDecimalDigits) {
    // The minus sign of -42 is not counted.
    const std::pair<int, int> rows[] = {
        {0, 1}, {9, 1}, {10, 2}, {999, 3}, {1000, 4}, {99999, 5}, {2147483647, 10}, {-42, 2},
    };
    for (const auto& [value, digits] : rows)
        EXPECT_EQ(TimeUtil::Digit(value), digits) << value;
}

}  // namespace
}  // namespace Corvix::Scripts::Utils
