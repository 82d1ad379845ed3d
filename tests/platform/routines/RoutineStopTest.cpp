// Stopping routines: by handle, all of a host, and with the host (destroyed or deactivated).
// A stopped routine runs no further code, and its frame (with nested children) is destroyed.

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/routines/RoutineScheduler.h"
#include "tests/platform/routines/RoutineFixture.h"

namespace sgtest {
namespace {

using platform::Routine;
using platform::RoutineHandle;

// The name is taken by value, so the frame holds its own copy and a temporary such as "t" can be
// passed. The recorder and the counter are references and must outlive the routine. The loop has
// no exit, so the probe is destroyed only when the frame is destroyed from outside.
Routine CoTicker(Recorder& r, std::string name, int& destroyed) {
    Probe probe(destroyed);
    for (;;) {
        r.Mark(name);
        co_yield nullptr;
    }
}

Routine CoInner(Recorder& r, int& destroyed) {
    Probe probe(destroyed);
    for (;;) {
        r.Mark("inner");
        co_yield nullptr;
    }
}

Routine CoMiddle(Recorder& r, int& destroyed) {
    Probe probe(destroyed);
    // The parent waits here for its child, and CoInner never finishes. The mark below can show up
    // only if a stop resumes the parent instead of destroying it.
    co_yield CoInner(r, destroyed);
    r.Mark("middle-after");
}

Routine CoOuter(Recorder& r, int& destroyed) {
    Probe probe(destroyed);
    co_yield CoMiddle(r, destroyed);
    r.Mark("outer-after");
}

TEST_F(RoutineTest, StopRoutineDestroysTheFrameAtOnceAndRunsNoMoreCode) {
    int destroyed = 0;
    // StartRoutine runs the body up to its first yield, which is why "t@0" is logged before a
    // frame has passed. The two frames then add "t@1" and "t@2".
    RoutineHandle h = host->StartRoutine(CoTicker(*host, "t", destroyed));
    Frames(2);
    EXPECT_FALSE(h.isDone());
    host->StopRoutine(h);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(h.isDone());
    Frames(3);
    EXPECT_EQ(host->events, (Events{"t@0", "t@1", "t@2"}));
    host->StopRoutine(h);  // a second stop is harmless
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RoutineTest, StoppingDestroysNestedChildrenWithoutResumingTheirParents) {
    int destroyed = 0;
    RoutineHandle h = host->StartRoutine(CoOuter(*host, destroyed));
    Frame();
    host->StopRoutine(h);
    EXPECT_EQ(destroyed, 3);
    Frames(2);
    EXPECT_EQ(host->events, (Events{"inner@0", "inner@1"}));
}

TEST_F(RoutineTest, StopAllRoutinesStopsOnlyThatHostsRoutines) {
    auto otherObject = platform::SceneObject::Create("Other");
    Recorder& other = otherObject->AddComponent<Recorder>();
    int destroyed = 0;
    int otherDestroyed = 0;
    host->StartRoutine(CoTicker(*host, "a", destroyed));
    host->StartRoutine(CoOuter(*host, destroyed));
    other.StartRoutine(CoTicker(other, "o", otherDestroyed));
    Frame();
    host->StopAllRoutines();
    EXPECT_EQ(destroyed, 4);
    Frames(2);
    EXPECT_EQ(host->events, (Events{"a@0", "inner@0", "a@1", "inner@1"}));
    EXPECT_EQ(other.events, (Events{"o@0", "o@1", "o@2", "o@3"}));
    EXPECT_EQ(otherDestroyed, 0);
    other.StopAllRoutines();
    EXPECT_EQ(otherDestroyed, 1);
}

TEST_F(RoutineTest, RoutinesStopWithTheirHost) {
    struct Row {
        const char* name;
        std::function<void(Stage&)> act;  // run in the test body after frame 2
        bool stoppedAtOnce;               // else by the end of the next frame
        Events expected;
    };
    // The expected lists follow from the same steps: "t@0" at the start, "t@1" and "t@2" in two
    // frames, then the act. Destroy waits for the end of the next frame, so the routine still gets
    // its step there and logs "t@3". DestroyImmediate and deactivation leave no such step.
    const Row rows[] = {
        {"DestroyImmediate of the object",
         [](Stage& s) { platform::DestroyImmediate(s.object.get()); },
         true,
         {"t@0", "t@1", "t@2"}},
        {"DestroyImmediate of the behaviour",
         [](Stage& s) { platform::DestroyImmediate(s.host); },
         true,
         {"t@0", "t@1", "t@2"}},
        {"Destroy of the object at the end of the frame",
         [](Stage& s) { platform::Destroy(s.object.get()); },
         false,
         {"t@0", "t@1", "t@2", "t@3"}},
        {"Destroy of the behaviour at the end of the frame",
         [](Stage& s) { platform::Destroy(s.host); },
         false,
         {"t@0", "t@1", "t@2", "t@3"}},
        {"object deactivated", [](Stage& s) { s.object->SetActive(false); }, true, {"t@0", "t@1", "t@2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Stage stage;
        Events seen;
        int destroyed = 0;
        // The recorder may die with the host, so events are copied out as they happen.
        RoutineHandle h = stage.host->StartRoutine([](Recorder& r, Events& out, int& d) -> Routine {
            // The lambda captures nothing because its closure object is a temporary that is gone
            // after this statement, while the coroutine frame lives on. What the body needs is
            // passed as parameters, which the frame keeps.
            Probe probe(d);
            for (;;) {
                r.Mark("t");
                out = r.events;
                co_yield nullptr;
            }
        }(*stage.host, seen, destroyed));
        stage.Frames(2);
        row.act(stage);
        EXPECT_EQ(destroyed, row.stoppedAtOnce ? 1 : 0);
        stage.Frames(1);
        EXPECT_EQ(destroyed, 1);
        EXPECT_TRUE(h.isDone());
        stage.Frames(2);
        EXPECT_EQ(seen, row.expected);
        if (stage.object) {
            stage.object->SetActive(true);  // reactivation does not bring a routine back
            stage.Frames(1);
            EXPECT_EQ(seen, row.expected);
        }
    }
}

// Only the parent is switched off; the host's own object is never told directly. The routine must
// still end at once, and switching the parent back on must not produce a "t@2".
TEST_F(RoutineTest, DeactivatingAParentStopsTheRoutinesOfItsChildren) {
    auto parent = platform::SceneObject::Create("Parent");
    hostObject->transform().SetParent(&parent->transform());
    int destroyed = 0;
    host->StartRoutine(CoTicker(*host, "t", destroyed));
    Frame();
    parent->SetActive(false);
    EXPECT_EQ(destroyed, 1);
    parent->SetActive(true);
    Frames(2);
    EXPECT_EQ(host->events, (Events{"t@0", "t@1"}));
}

// Unlike a deactivated object, a disabled behaviour keeps its routines stepping, so the ticks go
// on to "t@2". The explicit stop at the end shows that they can still be ended while it is
// disabled.
TEST_F(RoutineTest, DisablingTheBehaviourKeepsItsRoutinesRunning) {
    int destroyed = 0;
    host->StartRoutine(CoTicker(*host, "t", destroyed));
    host->enabled(false);
    Frames(2);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(host->events, (Events{"t@0", "t@1", "t@2"}));
    host->StopAllRoutines();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RoutineTest, StartRoutineOnAnInactiveObjectIsRefused) {
    struct Row {
        const char* name;
        std::function<void(RoutineTest&, platform::SceneObject& parent)> deactivate;
    };
    const Row rows[] = {
        {"object inactive", [](RoutineTest& t, platform::SceneObject&) { t.hostObject->SetActive(false); }},
        {"parent inactive",
         [](RoutineTest& t, platform::SceneObject& parent) {
             t.hostObject->transform().SetParent(&parent.transform());
             parent.SetActive(false);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        log.Clear();
        auto parent = platform::SceneObject::Create("Parent");
        // Each row replaces the fixture's host with a new one, since a row leaves its host
        // inactive. The name matters too: the expected error text quotes it.
        hostObject = platform::SceneObject::Create("Sleeper");
        host = &hostObject->AddComponent<Recorder>();
        row.deactivate(*this, *parent);
        int destroyed = 0;
        RoutineHandle h = host->StartRoutine(CoTicker(*host, "t", destroyed));
        EXPECT_FALSE(h.valid());
        // A refused start gives an invalid handle that still reads as done, so code polling
        // isDone() does not wait on a routine that never started.
        EXPECT_TRUE(h.isDone());
        EXPECT_TRUE(log.HasError("[Routine] StartRoutine on 'Sleeper'")) << log.Dump();
        EXPECT_EQ(log.CountErrors(), 1);
        Frames(2);
        EXPECT_TRUE(host->events.empty());
        EXPECT_EQ(destroyed, 0);  // the body never ran, so its local never existed
    }
}

Routine CoThrows(Recorder& r, int& destroyed) {
    Probe probe(destroyed);
    r.Mark("before");
    co_yield nullptr;
    // The first step ends at the yield above, so the exception is thrown from a scheduler step one
    // frame later and not inside StartRoutine.
    throw std::runtime_error("boom");
}

Routine CoParentOfThrower(Recorder& r, int& destroyed) {
    Probe probe(destroyed);
    co_yield CoThrows(r, destroyed);
    r.Mark("parent-after");
}

TEST_F(RoutineTest, AnExceptionEndsTheWholeRoutineWithALoggedError) {
    int destroyed = 0;
    RoutineHandle h = host->StartRoutine(CoParentOfThrower(*host, destroyed));
    Frames(3);
    EXPECT_TRUE(h.isDone());
    // Child and parent frames are both gone, although only the child threw. "parent-after" stays
    // out of the log, so the parent is not resumed past its yield.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(host->events, (Events{"before@0"}));
    EXPECT_TRUE(log.HasError("[Routine] routine ended by an exception: boom")) << log.Dump();
}

// A waiter that starts another routine when it resumes, woken by a stop made outside the
// routine phase: the scheduler must not trip over its own list of woken waiters.
Routine CoWakeAndStart(Recorder& r, const RoutineHandle* target, int& destroyed) {
    // The pointer is read when the routine first runs, so the handle behind it must already be
    // assigned.
    co_yield *target;
    r.Mark("woken");
    r.StartRoutine(CoTicker(r, "started", destroyed));
    RoutineHandle second = r.StartRoutine(CoTicker(r, "second", destroyed));
    // The second ticker lives just long enough to log "second@1", and its probe adds one to the
    // count. The first one is left running.
    r.StopRoutine(second);
    r.Mark("after");
}

TEST_F(RoutineTest, WaiterWokenByAStopOutsideTheRoutinePhaseMayStartAndStopRoutines) {
    int destroyed = 0;
    Frame();
    RoutineHandle a = host->StartRoutine(CoTicker(*host, "a", destroyed));
    host->StartRoutine(CoWakeAndStart(*host, &a, destroyed));
    host->StartRoutine(CoWakeAndStart(*host, &a, destroyed));
    // Stopping a resumes both waiters before the call returns: destroyed goes from 1 for a to 3
    // with the two "second" tickers. One waiter reaches "after" before the other logs "woken".
    host->StopRoutine(a);
    EXPECT_EQ(destroyed, 3);  // a and both "second"s
    Frame();
    EXPECT_EQ(host->events, (Events{"a@1", "woken@1", "started@1", "second@1", "after@1", "woken@1",
                                    "started@1", "second@1", "after@1", "started@2", "started@2"}));
    host->StopAllRoutines();
    EXPECT_EQ(destroyed, 5);
}

Routine CoWaitAndMark(Recorder& r, const RoutineHandle* target) {
    co_yield *target;
    r.Mark("woken");
}

Routine CoWakeOthers(Recorder& r, const RoutineHandle* target, Recorder& others, int& destroyed) {
    co_yield *target;
    r.StartRoutine(CoTicker(r, "started", destroyed));
    others.StopAllRoutines();  // wakes every waiter on the other host's routines at once
    r.Mark("done");
}

TEST_F(RoutineTest, ManyWaitersWokenFromInsideAWokenWaiterAllResumeOnce) {
    // Three wakers wait on one trigger; each, when woken, wakes a group of forty waiters. The
    // scheduler's list of woken waiters grows while it is being walked.
    constexpr int kGroups = 3;
    constexpr int kWaiters = 40;
    int destroyed = 0;
    Frame();
    std::vector<Recorder*> groups;
    std::vector<std::vector<RoutineHandle>> targets(kGroups, std::vector<RoutineHandle>(kWaiters));
    for (int g = 0; g < kGroups; ++g) {
        auto o = platform::SceneObject::Create("Group" + std::to_string(g));
        groups.push_back(&o->AddComponent<Recorder>());
        for (auto& t : targets[g])
            t = groups[g]->StartRoutine(CoTicker(*groups[g], "o", destroyed));
        for (auto& t : targets[g])
            host->StartRoutine(CoWaitAndMark(*host, &t));
    }
    RoutineHandle trigger = host->StartRoutine(CoTicker(*host, "trigger", destroyed));
    for (int g = 0; g < kGroups; ++g)
        host->StartRoutine(CoWakeOthers(*host, &trigger, *groups[g], destroyed));
    // Drops the "trigger@1" logged when the trigger started, so the total below counts just what
    // the stop caused. The group tickers log to their own recorders.
    host->events.clear();
    host->StopRoutine(trigger);
    auto count = [&](const char* e) { return std::count(host->events.begin(), host->events.end(), e); };
    EXPECT_EQ(count("woken@1"), kGroups * kWaiters);
    EXPECT_EQ(count("started@1"), kGroups);
    EXPECT_EQ(count("done@1"), kGroups);
    // With 3 groups of 40 that is 120 "woken" plus 3 "started" and 3 "done", 126 in all. An exact
    // total also catches a waiter resumed twice or a mark from another routine.
    EXPECT_EQ(host->events.size(), static_cast<std::size_t>(kGroups * kWaiters + 2 * kGroups));
    host->StopAllRoutines();
    // 120 group tickers, the trigger and 3 "started" tickers give 124. The waiters and wakers
    // carry no probe, so they do not count.
    EXPECT_EQ(destroyed, kGroups * kWaiters + 1 + kGroups);
}

}  // namespace
}  // namespace sgtest
