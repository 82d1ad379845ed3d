/*
 * Checks the vector helpers that set, add to or multiply components and the one that lifts a 2D
 * vector into the XZ plane; each returns its result and leaves its input as it was.
 */
#include "kit/extensions/VectorExtensions.h"

#include <gtest/gtest.h>

namespace {

using Corvix::Scripts::Extensions::VectorExtensions;
using platform::Vector2;
using platform::Vector3;

TEST(VectorExtensionsTest, ThreeDimensionalOperations) {
    const Vector3 v{1, 2, 3};
    struct Row {
        const char* name;
        Vector3 actual, expected;
    };
    // SetXZ takes x and z from its second argument and ignores that argument's y, so the 8 in (7,
    // 8, 9) must not show up. ToXZ moves the 2D y into z and sets y to 0.
    const Row rows[] = {
        {"SetX", VectorExtensions::SetX(v, 9), {9, 2, 3}},
        {"SetY", VectorExtensions::SetY(v, 9), {1, 9, 3}},
        {"SetZ", VectorExtensions::SetZ(v, 9), {1, 2, 9}},
        {"AddX", VectorExtensions::AddX(v, 0.5f), {1.5f, 2, 3}},
        {"AddY", VectorExtensions::AddY(v, -4), {1, -2, 3}},
        {"AddZ", VectorExtensions::AddZ(v, 1), {1, 2, 4}},
        {"SetXZ keeps y", VectorExtensions::SetXZ(v, {7, 8, 9}), {7, 2, 9}},
        {"Mull by floats", VectorExtensions::Mull(v, 2, 0, -1), {2, 0, -3}},
        {"Mull by a vector", VectorExtensions::Mull(v, Vector3(-1, 0.5f, 3)), {-1, 1, 9}},
        {"ToXZ of (2, 3)", VectorExtensions::ToXZ(Vector2(2, 3)), {2, 0, 3}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.actual, r.expected) << r.name;
    EXPECT_EQ(v, Vector3(1, 2, 3)) << "the receiver is a copy";
}

TEST(VectorExtensionsTest, TwoDimensionalAdds) {
    EXPECT_EQ(VectorExtensions::AddX(Vector2(1, 2), 3), Vector2(4, 2));
    EXPECT_EQ(VectorExtensions::AddY(Vector2(1, 2), -3), Vector2(1, -1));
}

}  // namespace
