#pragma once
// Changed copies of colours; the receiver (first parameter) is never modified.

#include "platform/core/MathTypes.h"

namespace Corvix::Scripts::Extensions {

class ColorExtensions {
public:
    ColorExtensions() = delete;

    // The new colour with the old alpha.
    static constexpr platform::Color ApplyRGB(platform::Color self, platform::Color color) {
        return {color.r, color.g, color.b, self.a};
    }
    static constexpr platform::Color ApplyRGBA(platform::Color /*self*/, platform::Color color) {
        return color;
    }
    static constexpr platform::Color OverrideA(platform::Color self, float value) {
        return {self.r, self.g, self.b, value};
    }
};

}  // namespace Corvix::Scripts::Extensions
