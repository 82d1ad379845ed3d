/*
 * Checks how many frames a routine from CoroutineUtils::CoWait stays alive for a given duration,
 * frame time and time scale. The tests start it on a host behaviour, and the fixture steps whole
 * frames until the handle reports that it is done. The frame count must then fall in the row's
 * range, while durations of zero or less must be done before any further frame runs.
 */
#include "kit/utils/CoroutineUtils.h"

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"

namespace Corvix::Scripts::Utils {
namespace {

class Host : public platform::Behaviour {};

class CoroutineUtilsTest : public sgtest::EngineTest {
protected:
    CoroutineUtilsTest() : host(platform::SceneObject::Create("Host")->AddComponent<Host>()) {}
    // Frames run after the start until the routine has ended (at most `limit`).
    int FramesUntilDone(const platform::RoutineHandle& h, int limit, float frameSeconds = 1.0f / 60) {
        int n = 0;
        // The limit keeps a routine that never ends from hanging the test; the result is then
        // 1000, above every row's upper bound.
        while (!h.isDone() && n < limit) {
            Frame(frameSeconds);
            ++n;
        }
        return n;
    }
    Host& host;
};

TEST_F(CoroutineUtilsTest, ZeroOrNegativeDurationEndsWithoutWaitingAFrame) {
    for (float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        platform::Routine byHand = CoroutineUtils::CoWait(duration);
        EXPECT_FALSE(byHand.MoveNext());
        Frame();
        platform::RoutineHandle h = host.StartRoutine(CoroutineUtils::CoWait(duration));
        EXPECT_TRUE(h.isDone());
    }
}

TEST_F(CoroutineUtilsTest, WaitsCeilOfDurationOverFrameTimeFrames) {
    struct Row {
        const char* name;
        float duration;
        float frameSeconds;
        float timeScale;
        int low, high;  // float sums may land one frame either way of the exact quotient
    };
    const Row rows[] = {
        {"five seconds at 60 fps", 5.0f, 1.0f / 60, 1.0f, 300, 301},
        {"a quarter second at 0.1 s", 0.25f, 0.1f, 1.0f, 3, 3},
        {"one second at double speed", 1.0f, 0.1f, 2.0f, 5, 6},
        {"shorter than one frame", 0.001f, 0.1f, 1.0f, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Scaled time is what counts: 0.1 s at scale 2 gives 0.2 s a frame, so one second takes 5
        // frames, or 6 if the float sum falls just short.
        platform::Time::timeScale(row.timeScale);
        Frame(row.frameSeconds);  // so that the first step reads a full frame time
        platform::RoutineHandle h = host.StartRoutine(CoroutineUtils::CoWait(row.duration));
        int frames = FramesUntilDone(h, 1000, row.frameSeconds);
        EXPECT_GE(frames, row.low);
        EXPECT_LE(frames, row.high);
    }
}

}  // namespace
}  // namespace Corvix::Scripts::Utils
