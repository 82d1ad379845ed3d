#pragma once

#include <string>

namespace Corvix::Scripts::Utils {

class TimeUtil {
public:
    // Minutes and seconds, each at least two digits: 65 -> "01:05", 6000 -> "100:00". Minutes
    // are not wrapped into hours. Meant for counts of 0 and more.
    static std::string ToTimerText(int seconds);
    // Number of decimal digits (1 for 0); a negative value counts the digits without its sign.
    static int Digit(int value);

private:
    friend struct TimeUtilTestAccess;  // the padding rule is checked on its own in the tests
    // Decimal text with zeros put in front up to `numOfDigits`; longer numbers are not cut.
    static std::string PaddingZero(int value, int numOfDigits);
};

}  // namespace Corvix::Scripts::Utils
