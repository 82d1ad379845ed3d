/*
 * Runs tables of worked examples against four geometry helpers of MathUtil: where a line meets a
 * plane, the projection of a vector on an axis, the shortest vector from a point to a plane, and
 * the area of a triangle. Several rows use axes or normals that are not of unit length, because
 * the results must not depend on that length. Vector results share one comparison by component.
 */
#include "kit/utils/MathUtil.h"

#include <gtest/gtest.h>

namespace {

using Corvix::Scripts::Math::MPlane;
using Corvix::Scripts::Utils::MathUtil;
using platform::Vector2;
using platform::Vector3;

// The tolerance is absolute, which suits the small coordinates of these tables; much larger values
// could exceed it through float rounding alone.
void ExpectNear(Vector3 expected, Vector3 actual, const char* row) {
    EXPECT_NEAR(expected.x, actual.x, 1e-5f) << row;
    EXPECT_NEAR(expected.y, actual.y, 1e-5f) << row;
    EXPECT_NEAR(expected.z, actual.z, 1e-5f) << row;
}

TEST(MathUtilTest, CalcIntersectOnPlane) {
    struct Row {
        const char* name;
        Vector3 position, direction, onPoint, normal, expected;
    };
    // The line is followed both ways. In the third row the offset along the direction is (-3 · 2)
    // / (1 · 2) = -3, so the hit lies behind the start and the normal's length 2 cancels.
    const Row rows[] = {
        {"straight down", {1, 5, 2}, {0, -1, 0}, {0, 1, 0}, {0, 1, 0}, {1, 1, 2}},
        {"oblique", {0, 2, 0}, {1, -1, 0}, {0, 0, 0}, {0, 1, 0}, {2, 0, 0}},
        {"behind the position, long normal", {0, 0, 0}, {0, 1, 0}, {0, -3, 0}, {0, 2, 0}, {0, -3, 0}},
        {"position already on the plane", {3, 1, 4}, {0.3f, -0.8f, 0.5f}, {0, 1, 0}, {0, 1, 0}, {3, 1, 4}},
        {"tilted plane", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {2, 0, 0}},
    };
    for (const Row& r : rows) {
        ExpectNear(r.expected,
                   MathUtil::CalcIntersectOnPlane(r.position, r.direction, MPlane(r.onPoint, r.normal)),
                   r.name);
    }
}

TEST(MathUtilTest, CalcOrthographicProjectionVector) {
    struct Row {
        const char* name;
        Vector3 vector, axis, expected;
    };
    // Expected values are axis · (v·axis) / (axis·axis), so the axis length and sign cancel:
    // (-2,1,7) on (0,0,-3) has the factor -21/9, which gives (0,0,7).
    const Row rows[] = {
        {"on a long x axis", {3, 4, 0}, {2, 0, 0}, {3, 0, 0}},
        {"on a diagonal", {3, 4, 0}, {1, 1, 0}, {3.5f, 3.5f, 0}},
        {"against the axis", {-2, 1, 7}, {0, 0, -3}, {0, 0, 7}},
        {"perpendicular", {0, 5, 0}, {1, 0, 1}, {0, 0, 0}},
    };
    for (const Row& r : rows)
        ExpectNear(r.expected, MathUtil::CalcOrthographicProjectionVector(r.vector, r.axis), r.name);
}

TEST(MathUtilTest, CalcOrthogonalToPlaneVector) {
    struct Row {
        const char* name;
        Vector3 point, onPoint, normal, expected;
    };
    // The result runs from the point to the plane, so point plus result is the foot. At height 7
    // over a plane at height 3 it is (0,-4,0), whichever way the normal faces.
    const Row rows[] = {
        {"above the ground plane", {1, 2, 0}, {0, 0, 0}, {0, 1, 0}, {0, -2, 0}},
        {"already on the plane", {5, 0, 3}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}},
        {"raised plane, flipped long normal", {2, 7, 1}, {0, 3, 0}, {0, -5, 0}, {0, -4, 0}},
        {"below the plane", {-1, -2, 4}, {0, 1, 0}, {0, 1, 0}, {0, 3, 0}},
        // n = (1,1,0)/sqrt2: v's normal part is (1,1,0), so the foot is (1,-1,0).
        {"tilted plane", {2, 0, 0}, {0, 0, 0}, {1, 1, 0}, {-1, -1, 0}},
        // Points on the normal line through the plane's point have no in-plane offset at all.
        {"on the normal line, above", {0, 4, 0}, {0, 0, 0}, {0, 1, 0}, {0, -4, 0}},
        {"on the normal line, below", {0, -5, 0}, {0, 0, 0}, {0, 1, 0}, {0, 5, 0}},
        {"the plane's own point", {1, 2, 3}, {1, 2, 3}, {0, 1, 0}, {0, 0, 0}},
        {"normal line of a long z normal", {1, 1, -3}, {1, 1, 1}, {0, 0, 2}, {0, 0, 4}},
        // n = (1,1,0): the point (3,3,0) lies on the normal line through (1,1,0), 2·sqrt2 out.
        {"normal line of a tilted plane", {3, 3, 0}, {1, 1, 0}, {1, 1, 0}, {-2, -2, 0}},
    };
    for (const Row& r : rows) {
        ExpectNear(r.expected, MathUtil::CalcOrthogonalToPlaneVector(r.point, MPlane(r.onPoint, r.normal)),
                   r.name);
    }
}

TEST(MathUtilTest, CalcTriangle2DArea) {
    struct Row {
        const char* name;
        Vector2 v1, v2, v3;
        float expected;
    };
    // Half the absolute cross product of two edges: (2,0) and (0,4) give 8/2 = 4. The other
    // winding flips the sign of the product but not of the area.
    const Row rows[] = {
        {"3-4-5 right triangle", {0, 0}, {4, 0}, {0, 3}, 6.0f},
        {"same, other winding", {0, 3}, {4, 0}, {0, 0}, 6.0f},
        {"offset right triangle 2 x 4", {1, 1}, {3, 1}, {1, 5}, 4.0f},
        {"isosceles base 6 height 2", {-3, 0}, {3, 0}, {0, 2}, 6.0f},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(r.expected, MathUtil::CalcTriangle2DArea(r.v1, r.v2, r.v3), 1e-4f) << r.name;
}

}  // namespace
