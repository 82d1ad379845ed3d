// ::Async: starts every routine on the owner, then waits on each handle in turn.

#include "kit/Async.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"

namespace {

class Host : public platform::Behaviour {};

using Events = std::vector<std::string>;

// Adds the current frame number to the event, as in "long ends@3", so that comparing one list
// checks both the order and the timing.
void Mark(Events& e, const std::string& what) {
    e.push_back(what + "@" + std::to_string(platform::Time::frameCount()));
}

// The name is taken by value so that the coroutine keeps its own copy across yields; the event
// list is a reference and must outlive the routine. With frames = 0 the loop is skipped and the
// routine ends in its first step.
platform::Routine CoFrames(Events& e, std::string name, int frames) {
    Mark(e, name + " starts");
    for (int i = 0; i < frames; ++i)
        co_yield nullptr;
    Mark(e, name + " ends");
}

platform::Routine CoSeconds(Events& e, std::string name, float seconds) {
    Mark(e, name + " starts");
    co_yield platform::WaitForSeconds{seconds};
    Mark(e, name + " ends");
}

// Hands the inner routine to the scheduler and records an event once it has ended, which makes the
// helper's own end frame visible in the list.
platform::Routine CoAfter(Events& e, platform::Routine inner) {
    co_yield std::move(inner);
    Mark(e, "all ended");
}

class GlobalAsyncTest : public sgtest::EngineTest {
protected:
    GlobalAsyncTest() : host(platform::SceneObject::Create("Host")->AddComponent<Host>()) {}
    Host& host;
    Events events;
};

TEST_F(GlobalAsyncTest, StartsAllInOrderRunsThemSideBySideAndEndsWithTheLast) {
    host.StartRoutine(
        CoAfter(events, Async::CoWait(host, CoFrames(events, "long", 3), CoSeconds(events, "timed", 0.25f),
                                      CoFrames(events, "short", 1))));
    // The third yield of "long" resumes in frame 3, and 0.25 s at 0.1 s a frame is also passed
    // there (0.1, 0.2, 0.3). The outer routine must finish in that same frame, with no extra one
    // for the waits on handles that are already done.
    Frames(6, 0.1f);
    EXPECT_EQ(events, (Events{"long starts@0", "timed starts@0", "short starts@0", "short ends@1",
                              "long ends@3", "timed ends@3", "all ended@3"}));
}

TEST_F(GlobalAsyncTest, EmptyOrAlreadyEndedListsEndWithoutWaiting) {
    // Steps a routine to its end by hand, so the list receives one that has nothing left to run.
    auto spent = [&] {
        platform::Routine r = CoFrames(events, "spent", 1);
        while (r.MoveNext()) {
        }
        return r;
    };
    struct Row {
        const char* name;
        std::function<std::vector<platform::Routine>()> make;
    };
    const Row rows[] = {
        {"empty", [] { return std::vector<platform::Routine>{}; }},
        {"ended at their first step",
         [&] {
             std::vector<platform::Routine> list;
             list.push_back(CoFrames(events, "a", 0));
             list.push_back(CoFrames(events, "b", 0));
             return list;
         }},
        {"stepped to their end by hand",
         [&] {
             std::vector<platform::Routine> list;
             list.push_back(spent());
             list.push_back(spent());
             return list;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<platform::Routine> list = row.make();
        events.clear();
        platform::RoutineHandle h = host.StartRoutine(Async::CoWait(host, std::move(list)));
        // Asked straight after the start, before any frame has run.
        EXPECT_TRUE(h.isDone());
    }
}

TEST_F(GlobalAsyncTest, StoppingTheHelperLeavesTheStartedRoutinesRunning) {
    platform::RoutineHandle h = host.StartRoutine(Async::CoWait(host, CoFrames(events, "inner", 3)));
    Frame();
    // The inner routine was started on the host as a routine of its own, so stopping the helper's
    // handle does not reach it and it still ends in frame 3.
    host.StopRoutine(h);
    Frames(3);
    EXPECT_EQ(events, (Events{"inner starts@0", "inner ends@3"}));
}

}  // namespace
