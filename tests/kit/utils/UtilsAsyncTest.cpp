// Corvix::Scripts::Utils::Async: round-robin stepping, one inner step per frame.

#include "kit/utils/Async.h"

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"

namespace Corvix::Scripts::Utils {
namespace {

class Host : public platform::Behaviour {};

using Events = std::vector<std::string>;

// The frame number shows in which frame a step ran, which the order of events alone would not
// tell.
void Mark(Events& e, const std::string& what) {
    e.push_back(what + "@" + std::to_string(platform::Time::frameCount()));
}

platform::Routine CoYieldOnce(Events& e, std::string name) {
    Mark(e, name + " yields");
    co_yield nullptr;
    Mark(e, name + " ends");
}

// The co_return makes this function a coroutine although it never yields, so its event is recorded
// at its first step and not when it is called.
platform::Routine CoEndAtOnce(Events& e, std::string name) {
    Mark(e, name + " ends");
    co_return;
}

class UtilsAsyncTest : public sgtest::EngineTest {
protected:
    UtilsAsyncTest() : host(platform::SceneObject::Create("Host")->AddComponent<Host>()) {}
    Host& host;
    Events events;
};

TEST_F(UtilsAsyncTest, AdvancesOneRoutinePerFrameInTurn) {
    platform::RoutineHandle h =
        host.StartRoutine(Async::CoWait(CoYieldOnce(events, "A"), CoEndAtOnce(events, "B")));
    std::vector<bool> doneAfterFrame;
    for (int i = 0; i < 4; ++i) {
        Frame();
        doneAfterFrame.push_back(h.isDone());
    }
    // A and B take turns in frames 0, 1 and 2. A's last step is in frame 2, yet the handle is done
    // only after frame 3, because the helper needs one more step to end.
    EXPECT_EQ(events, (Events{"A yields@0", "B ends@1", "A ends@2"}));
    EXPECT_EQ(doneAfterFrame, (std::vector<bool>{false, false, true, true}));
}

// Its event is missing from the expected list below, which proves that a yielded routine is
// dropped without being started.
platform::Routine CoNestedMarker(Events& e) {
    Mark(e, "nested ran");
    co_return;
}

// Started directly on a host, this would stay at its first yield for 100 seconds and at its last
// for good. Stepped by the helper, each yield costs one frame, so the three events fall in frames
// 1, 2 and 3.
platform::Routine CoYieldsEverything(Events& e) {
    co_yield platform::WaitForSeconds{100.0f};
    Mark(e, "after seconds");
    co_yield CoNestedMarker(e);
    Mark(e, "after nested");
    platform::WaitUntil never([] { return false; });
    co_yield never;
    Mark(e, "after condition");
}

TEST_F(UtilsAsyncTest, WaitsYieldedInsideAreNotHonouredAndNestedRoutinesNotRun) {
    platform::RoutineHandle h = host.StartRoutine(Async::CoWait(CoYieldsEverything(events)));
    Frames(5);
    EXPECT_EQ(events, (Events{"after seconds@1", "after nested@2", "after condition@3"}));
    EXPECT_TRUE(h.isDone());
}

TEST_F(UtilsAsyncTest, NoRoutinesEndsInTheFirstStep) {
    platform::Routine r = Async::CoWait(std::vector<platform::Routine>{});
    EXPECT_FALSE(r.MoveNext());
}

}  // namespace
}  // namespace Corvix::Scripts::Utils
