#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>
#include <string>

#include "platform/core/Log.h"

namespace sgtest {
namespace {

using platform::Str;

// A value whose printing formats another line on the way, as a type's operator<< may.
struct Labelled {
    int id;
};
std::ostream& operator<<(std::ostream& os, const Labelled& l) {
    return os << Str("#", l.id, "/", 2.5);
}

TEST(StrTest, EachLineStartsFromAnEmptyStreamWithTheDefaultFormat) {
    EXPECT_EQ(Str("status 0x", std::hex, 255, " ", std::setprecision(2), std::fixed, 3.14159, " ",
                  std::setw(6), std::setfill('*'), 7),
              "status 0xff 3.14 *****7");
    // None of it is left over: decimal, six significant digits, no padding, nothing before.
    EXPECT_EQ(Str(255, " ", 3.14159, " ", std::setw(0), 7), "255 3.14159 7");
    EXPECT_EQ(Str(), "");
}

TEST(StrTest, ALineFormattedInsideAnotherIsItsOwn) {
    EXPECT_EQ(Str("object ", Labelled{4}, " at ", 1.5), "object #4/2.5 at 1.5");
    EXPECT_EQ(Str(std::hex, 26, " ", Labelled{12}), "1a #12/2.5") << "the inner line is decimal";
    EXPECT_EQ(Str(26), "26");
}

}  // namespace
}  // namespace sgtest
