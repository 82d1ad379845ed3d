// Root motion: the Walk clip's root track moves 2 m along its forward axis per 1 s pass (looping).

#include <gtest/gtest.h>

#include "tests/platform/anim/AnimFixture.h"

using namespace platform;

namespace {

class RootMotionTest : public sgtest::AnimFixture {
protected:
    // Plays Walk from its start for `seconds`, split into equal updates. The Update(0) applies the
    // request first, so the timed steps cover just that span. `steps` must be above 0.
    void Walk(float seconds, int steps) {
        animator().Play("Walk", 0, 0.0f);
        animator().Update(0);
        for (int i = 0; i < steps; ++i)
            animator().Update(seconds / static_cast<float>(steps));
    }
};

TEST_F(RootMotionTest, WithRootMotionOnTheObjectTravelsTheTrackAcrossLoopPasses) {
    ASSERT_TRUE(stick) << log.Dump();
    animator().applyRootMotion(true);
    struct Row {
        float seconds;
        int steps;
        float z;
    };
    // 2 m per pass; the wrap from the end back to the start adds nothing.
    const Row rows[] = {{0.5f, 1, 1.0f}, {1.25f, 5, 2.5f}, {2.5f, 3, 5.0f}};
    for (const Row& row : rows) {
        // Root motion adds to the object's position, so each row starts again from the origin.
        stick->transform().localPosition(Vector3());
        // In the last row the steps are about 0.83 s, so the loop point falls inside a step and
        // not at its edge.
        Walk(row.seconds, row.steps);
        EXPECT_NEAR(stick->transform().localPosition().z, row.z, 1e-4f)
            << row.seconds << " s in " << row.steps;
        EXPECT_NEAR(stick->transform().localPosition().x, 0.0f, 1e-5f);
    }
}

TEST_F(RootMotionTest, MotionFollowsTheObjectsHeadingAndJumpsInTimeDoNotMoveIt) {
    ASSERT_TRUE(stick);
    animator().applyRootMotion(true);
    stick->transform().localRotation(Quaternion::Euler(0, 90, 0));  // facing +x
    // Half a pass is 1 m forward, which the 90° turn sends along x instead of z.
    Walk(0.5f, 2);
    EXPECT_NEAR(stick->transform().localPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(stick->transform().localPosition().z, 0.0f, 1e-4f);
    // Jumps from 0.5 to 0.9 of the pass. The track between those times is skipped, not travelled,
    // so x stays at 1.
    animator().Play("Walk", 0, 0.9f);
    animator().Update(0);
    EXPECT_NEAR(stick->transform().localPosition().x, 1.0f, 1e-4f);
}

TEST_F(RootMotionTest, WithRootMotionOffTheRootTrackIsIgnored) {
    ASSERT_TRUE(stick);
    animator().applyRootMotion(false);
    Walk(1.5f, 3);
    // An exact comparison, as the position must not be written at all; with root motion on, 1.5 s
    // would cover 3 m.
    EXPECT_EQ(stick->transform().localPosition(), Vector3());
}

}  // namespace
