/*
 * Checks when WaitForAnimation stops holding: at the end of the first pass or a given number of
 * seconds before it, once the layer has moved to another state, and once the animator is gone. The
 * tests ask keepWaiting directly and do not yield the wait to a routine, so they can compare each
 * answer with the animator's state at that moment.
 */
#include "kit/utils/WaitForAnimation.h"

#include "tests/kit/utils/AnimRoutineFixture.h"

namespace Corvix::Scripts::Utils {
namespace {

using WaitForAnimation = AnimatorAsyncPlayer::WaitForAnimation;

class WaitForAnimationTest : public sgtest::AnimRoutineFixture {};

// Wave is a 2-second clip at speed 1; frames of 1/60 s advance it by 1/120 of a pass.
TEST_F(WaitForAnimationTest, TailOffsetReleasesThatMuchBeforeTheEndOfTheFirstPass) {
    struct Row {
        const char* name;
        float tailSeconds;
        float releaseAt;  // normalised time at which the wait stops
    };
    // releaseAt is 1 - tail / 2, with the tail limited to 0 to 2 seconds: 0.5 gives 0.75, and both
    // 2 and 5 give 0.
    const Row rows[] = {
        {"no offset", 0.0f, 1.0f},
        {"half a second of a two-second clip", 0.5f, 0.75f},
        {"a negative offset counts as none", -1.0f, 1.0f},
        {"the whole clip: at once", 2.0f, 0.0f},
        {"longer than the clip is cut to it: at once", 5.0f, 0.0f},
    };
    const float step = 1.0f / 120;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row first goes to another state, so that progress of Wave from the row before
        // cannot count.
        animator().Play("Zero");
        Frame();
        // The play request is still pending: the wait itself must make it the state watched.
        animator().Play("Wave");
        WaitForAnimation wait(animator(), 0, row.tailSeconds);
        float seen = -1;
        int frames = 0;
        while (frames < 600) {
            float now = animator().GetCurrentAnimatorStateInfo(0).normalizedTime();
            if (!wait.keepWaiting()) {
                seen = now;
                break;
            }
            EXPECT_LT(now, row.releaseAt) << "still waiting at normalised time " << now;
            Frame();
            ++frames;
        }
        EXPECT_TRUE(animator().GetCurrentAnimatorStateInfo(0).IsName("Wave"));
        // If the wait has not released after 600 frames, seen is still -1 and fails here. The
        // upper bound allows one frame step past the release point.
        EXPECT_GE(seen, row.releaseAt - 1e-5f);
        EXPECT_LT(seen, row.releaseAt + step + 1e-4f);
    }
}

TEST_F(WaitForAnimationTest, ReleasesOnceTheLayerHasLeftTheWatchedState) {
    Frame();
    animator().Play("Wave");
    WaitForAnimation wait(animator(), 0);
    Frames(10);
    EXPECT_TRUE(wait.keepWaiting());
    animator().Play("Spin");
    EXPECT_TRUE(wait.keepWaiting()) << "the request alone does not change the current state";
    Frame();
    EXPECT_FALSE(wait.keepWaiting());
}

TEST_F(WaitForAnimationTest, ReleasesWhenTheAnimatorIsDestroyed) {
    Frame();
    animator().Play("Wave");
    WaitForAnimation wait(animator(), 0);
    EXPECT_TRUE(wait.keepWaiting());
    // The wait outlives its animator here and must answer without touching it in a way that logs
    // an error.
    platform::DestroyImmediate(stick.get());
    EXPECT_FALSE(wait.keepWaiting());
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

}  // namespace
}  // namespace Corvix::Scripts::Utils
