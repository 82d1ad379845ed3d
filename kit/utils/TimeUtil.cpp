/*
 * Builds timer text by padding minutes and seconds separately, with Digit telling how many zeros
 * are needed.
 */
#include "kit/utils/TimeUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Corvix::Scripts::Utils {

int TimeUtil::Digit(int value) {
    if (value == 0)
        return 1;
    // The logarithm is taken in 32-bit float, as the timer text has always been computed.
    const float magnitude = static_cast<float>(std::llabs(static_cast<long long>(value)));
    // For 65 the logarithm is about 1.81, cut to 1, and adding 1 gives 2.
    return static_cast<int>(std::trunc(std::log10(magnitude))) + 1;
}

std::string TimeUtil::PaddingZero(int value, int numOfDigits) {
    // Widened before negating, as the lowest int has no positive counterpart.
    const std::string digits = std::to_string(value < 0 ? -static_cast<std::int64_t>(value) : value);
    const std::string sign = value < 0 ? "-" : "";
    // The floor of 0 keeps 100 padded to 2 from asking for -1 zeros.
    return sign + std::string(static_cast<std::size_t>(std::max(0, numOfDigits - Digit(value))), '0') +
           digits;
}

std::string TimeUtil::ToTimerText(int seconds) {
    const int minutes = static_cast<int>(std::floor(static_cast<float>(seconds) / 60.0f));
    const int rest = seconds % 60;
    return PaddingZero(minutes, 2) + ":" + PaddingZero(rest, 2);
}

}  // namespace Corvix::Scripts::Utils
