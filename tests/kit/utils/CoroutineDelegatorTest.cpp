/*
 * Checks that a delegator runs routines on the behaviour it was given. Start takes the routine to
 * its first yield at once, and later steps come with the engine's frames. The routine's life is
 * tied to the agent's object: it ends when the object is deactivated, and an inactive or destroyed
 * agent gives an empty handle and an error.
 */
#include "kit/utils/CoroutineDelegator.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"

namespace Corvix::Scripts::Utils {
namespace {

class Host : public platform::Behaviour {};

// Endless on purpose: each step adds one entry, so the list's length shows how often the routine
// ran and when it stopped. The vector is held by reference and must outlive the routine.
platform::Routine CoCountFrames(std::vector<int>& frames) {
    for (;;) {
        frames.push_back(platform::Time::frameCount());
        co_yield nullptr;
    }
}

class CoroutineDelegatorTest : public sgtest::EngineTest {
protected:
    CoroutineDelegatorTest() : hostObject(platform::SceneObject::Create("Agent")) {}
    platform::Ref<platform::SceneObject> hostObject;
    std::vector<int> frames;
};

TEST_F(CoroutineDelegatorTest, StartRunsTheRoutineOnTheAgentAndReturnsItsHandle) {
    Host& host = hostObject->AddComponent<Host>();
    CoroutineDelegator delegator(host);
    platform::RoutineHandle h = delegator.Start(CoCountFrames(frames));
    EXPECT_EQ(frames, (std::vector<int>{0}));
    Frames(2);
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2}));
    host.StopRoutine(h);  // the handle is the scheduler's own
    Frame();
    EXPECT_EQ(frames.size(), 3u);
}

TEST_F(CoroutineDelegatorTest, RoutinesStopWithTheAgent) {
    Host& host = hostObject->AddComponent<Host>();
    CoroutineDelegator delegator(host);
    platform::RoutineHandle h = delegator.Start(CoCountFrames(frames));
    hostObject->SetActive(false);
    // Done at once, with no frame in between; the single entry comes from the step inside Start.
    EXPECT_TRUE(h.isDone());
    Frame();
    EXPECT_EQ(frames.size(), 1u);
}

TEST_F(CoroutineDelegatorTest, StartOnAGoneOrInactiveAgentGivesAnEmptyHandle) {
    {
        Host& host = hostObject->AddComponent<Host>();
        CoroutineDelegator delegator(host);
        hostObject->SetActive(false);
        EXPECT_FALSE(delegator.Start(CoCountFrames(frames)).valid());
        EXPECT_TRUE(log.HasError("inactive")) << log.Dump();
        platform::DestroyImmediate(hostObject.get());
        // Cleared so that the next check can be met only by the call on the destroyed agent.
        log.Clear();
        EXPECT_FALSE(delegator.Start(CoCountFrames(frames)).valid());
        EXPECT_TRUE(log.HasError("[CoroutineDelegator] Start")) << log.Dump();
    }
    // A started routine would have recorded a frame inside Start, so an empty list shows that
    // neither one ran.
    EXPECT_TRUE(frames.empty());
}

}  // namespace
}  // namespace Corvix::Scripts::Utils
