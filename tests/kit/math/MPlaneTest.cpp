/*
 * Checks that a plane keeps a normal of length 2 unscaled, so its tip is (1, 2 + 2, 3).
 */
#include "kit/math/MPlane.h"

#include <gtest/gtest.h>

namespace {

using Corvix::Scripts::Math::MPlane;
using platform::Vector3;

TEST(MPlaneTest, KeepsTheNormalAsGivenAndNormalPointIsItsTip) {
    const MPlane plane({1, 2, 3}, {0, 2, 0});
    EXPECT_EQ(plane.onPoint, Vector3(1, 2, 3));
    EXPECT_EQ(plane.normal, Vector3(0, 2, 0));
    EXPECT_EQ(plane.normalPoint(), Vector3(1, 4, 3));
}

}  // namespace
