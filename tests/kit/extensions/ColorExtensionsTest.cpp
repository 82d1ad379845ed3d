/*
 * Checks how ColorExtensions combines two colours or replaces an alpha, using inputs whose
 * channels differ so that a mixed-up channel shows.
 */
#include "kit/extensions/ColorExtensions.h"

#include <gtest/gtest.h>

namespace {

using Corvix::Scripts::Extensions::ColorExtensions;
using platform::Color;

TEST(ColorExtensionsTest, ApplyRGBKeepsTheOldAlpha) {
    const Color opaqueRed{1, 0, 0, 1};
    const Color halfBlue{0, 0, 1, 0.5f};
    // The first argument supplies the alpha and the second the colour; the swapped call below
    // would expose reversed roles.
    EXPECT_EQ(ColorExtensions::ApplyRGB(opaqueRed, halfBlue), Color(0, 0, 1, 1));
    EXPECT_EQ(ColorExtensions::ApplyRGB(halfBlue, opaqueRed), Color(1, 0, 0, 0.5f));
}

TEST(ColorExtensionsTest, ApplyRGBATakesTheNewColourAndOverrideAOnlyTheAlpha) {
    const Color a{0.1f, 0.2f, 0.3f, 0.4f};
    const Color b{0.9f, 0.8f, 0.7f, 0.6f};
    EXPECT_EQ(ColorExtensions::ApplyRGBA(a, b), b);
    EXPECT_EQ(ColorExtensions::OverrideA(a, 1.0f), Color(0.1f, 0.2f, 0.3f, 1.0f));
}

}  // namespace
