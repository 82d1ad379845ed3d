// When each kind of yield resumes, observed as "what@frame" events on a recording host.
// Frame 0 is the test body before the first Step; Frame() runs frames 1, 2, ...

#include <memory>

#include "platform/core/Time.h"
#include "platform/routines/RoutineScheduler.h"
#include "tests/platform/routines/RoutineFixture.h"

namespace sgtest {
namespace {

using platform::Routine;
using platform::RoutineHandle;
using platform::WaitForSeconds;

// Mark number i lands in the i-th frame after the start, so "a2@2" ties the count of null yields
// to the frame. The name is taken by value because the caller's temporary string is gone by the
// first resume, while a value parameter lives in the coroutine frame.
Routine CoNextFrames(Recorder& r, std::string name, int frames) {
    r.Mark(name + "0");
    for (int i = 1; i <= frames; ++i) {
        co_yield nullptr;
        r.Mark(name + std::to_string(i));
    }
}

TEST_F(RoutineTest, FirstStepRunsInsideStartAndNullResumesInTheNextFramesRoutinePhase) {
    host->StartRoutine(CoNextFrames(*host, "a", 2));
    // Checked before any frame runs, so the first mark can only come from inside StartRoutine.
    EXPECT_EQ(host->events, (Events{"a0@0"}));

    host->onUpdate = [&] { host->Mark("update"); };
    host->onLateUpdate = [&] { host->Mark("late"); };
    Frames(3);
    // Each frame goes Update, then routines, then LateUpdate. The routine ends at its second
    // resume, so frame 3 holds the two callbacks alone.
    EXPECT_EQ(host->events, (Events{"a0@0", "update@1", "a1@1", "late@1", "update@2", "a2@2", "late@2",
                                    "update@3", "late@3"}));
}

TEST_F(RoutineTest, RoutineStartedDuringUpdateWaitsUntilTheNextFrame) {
    bool started = false;
    // Update of frame 2 comes before that frame's routine phase, so the new routine could be
    // resumed in the very frame it was started in. Expecting u1 at frame 3 rules that out.
    host->onUpdate = [&] {
        if (started || platform::Time::frameCount() != 2)
            return;
        started = true;
        host->StartRoutine(CoNextFrames(*host, "u", 1));
    };
    Frames(4);
    EXPECT_EQ(host->events, (Events{"u0@2", "u1@3"}));
}

Routine CoSeconds(Recorder& r, float seconds) {
    co_yield WaitForSeconds{seconds};
    r.Mark("resumed");
}

TEST_F(RoutineTest, WaitForSecondsResumesAtTheFirstFrameWithEnoughScaledTime) {
    // Worked rows: at half speed a 0.1 s frame adds 0.05 s, so 0.2 s is reached at frame 4. Frames
    // of 0.5 s count as a third of a second, so one second takes three. The 60 fps row sums 60
    // inexact floats, and the rounding must not cost a 61st frame.
    struct Row {
        const char* name;
        float frameSeconds;
        float timeScale;
        float seconds;
        int expectedFrame;  // -1: never within 80 frames
    };
    // Scaled time after frame k is k * min(frameSeconds, 1/3) * timeScale.
    const Row rows[] = {
        {"between frames", 0.1f, 1.0f, 0.25f, 3},
        {"exactly on a frame", 0.1f, 1.0f, 0.3f, 3},
        {"double speed", 0.1f, 2.0f, 0.5f, 3},
        {"half speed", 0.1f, 0.5f, 0.2f, 4},
        {"one second at 60 fps", 1.0f / 60, 1.0f, 1.0f, 60},
        {"long frames clamp to a third", 0.5f, 1.0f, 1.0f, 3},
        {"zero waits for the next frame", 0.1f, 1.0f, 0.0f, 1},
        {"paused time never resumes", 0.1f, 0.0f, 0.1f, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Stage stage;
        platform::Time::timeScale(row.timeScale);
        stage.host->StartRoutine(CoSeconds(*stage.host, row.seconds));
        // Runs well past the latest expected frame, 60, so a routine that resumed twice would
        // leave a second event.
        stage.Frames(80, row.frameSeconds);
        if (row.expectedFrame < 0) {
            EXPECT_TRUE(stage.host->events.empty());
        } else {
            EXPECT_EQ(stage.host->events, (Events{"resumed@" + std::to_string(row.expectedFrame)}));
        }
    }
}

// The wait has to count scaled time as it passes. Had it fixed its end at the start, when time ran
// at full speed, it would resume at frame 10 instead of 15.
TEST_F(RoutineTest, WaitForSecondsFollowsATimeScaleChangedWhileWaiting) {
    host->StartRoutine(CoSeconds(*host, 1.0f));
    Frames(5, 0.1f);  // 0.5 s passed
    platform::Time::timeScale(0.5f);
    Frames(20, 0.1f);  // the remaining 0.5 s take ten frames at 0.05 s each
    EXPECT_EQ(host->events, (Events{"resumed@15"}));
}

// With frames = 0 the loop never yields, so both marks fall in the first step.
Routine CoLeaf(Recorder& r, std::string name, int frames) {
    r.Mark(name + "-in");
    for (int i = 0; i < frames; ++i)
        co_yield nullptr;
    r.Mark(name + "-out");
}

Routine CoMiddle(Recorder& r, int leafFrames, int ownFrames) {
    r.Mark("mid-in");
    Routine leaf = CoLeaf(r, "leaf", leafFrames);
    co_yield std::move(leaf);
    // These frames count from the step in which the leaf ended: with leafFrames 1 and ownFrames 2,
    // leaf-out is at frame 1 and mid-out at frame 3.
    for (int i = 0; i < ownFrames; ++i)
        co_yield nullptr;
    r.Mark("mid-out");
}

Routine CoParentOfLeaf(Recorder& r, int leafFrames) {
    r.Mark("parent-in");
    Routine leaf = CoLeaf(r, "leaf", leafFrames);
    co_yield std::move(leaf);
    r.Mark("parent-out");
    // After a child has ended, a null yield of the parent's own still costs a full frame: leaf-out
    // and parent-out at 2, parent-next at 3.
    co_yield nullptr;
    r.Mark("parent-next");
}

Routine CoParentOfMiddle(Recorder& r, int leafFrames, int middleFrames) {
    r.Mark("parent-in");
    co_yield CoMiddle(r, leafFrames, middleFrames);
    r.Mark("parent-out");
}

TEST_F(RoutineTest, NestedRoutineRunsAtOnceAndTheParentContinuesInTheStepTheChildEnds) {
    struct Row {
        const char* name;
        // A factory rather than a ready routine, since the recorder it needs exists only once the
        // row's Stage is built.
        std::function<Routine(Recorder&)> make;
        Events expected;
    };
    const Row rows[] = {
        {"child waits two frames",
         [](Recorder& r) { return CoParentOfLeaf(r, 2); },
         {"parent-in@0", "leaf-in@0", "leaf-out@2", "parent-out@2", "parent-next@3"}},
        {"child ends in its first step costs no frame",
         [](Recorder& r) { return CoParentOfLeaf(r, 0); },
         {"parent-in@0", "leaf-in@0", "leaf-out@0", "parent-out@0", "parent-next@1"}},
        {"chain of children that end at once",
         [](Recorder& r) { return CoParentOfMiddle(r, 0, 0); },
         {"parent-in@0", "mid-in@0", "leaf-in@0", "leaf-out@0", "mid-out@0", "parent-out@0"}},
        {"grandchild waits, the chain unwinds in one step",
         [](Recorder& r) { return CoParentOfMiddle(r, 1, 0); },
         {"parent-in@0", "mid-in@0", "leaf-in@0", "leaf-out@1", "mid-out@1", "parent-out@1"}},
        {"middle waits after its child",
         [](Recorder& r) { return CoParentOfMiddle(r, 1, 2); },
         {"parent-in@0", "mid-in@0", "leaf-in@0", "leaf-out@1", "mid-out@3", "parent-out@3"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Stage stage;
        RoutineHandle h = stage.host->StartRoutine(row.make(*stage.host));
        stage.Frames(5);
        EXPECT_EQ(stage.host->events, row.expected);
        EXPECT_TRUE(h.isDone());
    }
}

Routine CoNestedSeconds(Recorder& r) {
    co_yield CoSeconds(r, 0.25f);
    r.Mark("parent");
}

// The child is read through the pointer in the first step, which runs inside StartRoutine, so the
// caller's local need only live until that call returns.
Routine CoYieldGiven(Recorder& r, Routine* child) {
    r.Mark("before");
    co_yield std::move(*child);
    r.Mark("after");
}

TEST_F(RoutineTest, RoutinesAlreadySteppedToTheirEndCostNothing) {
    // Steps a routine by hand, outside the scheduler: the first MoveNext marks spent-in and stops
    // at the yield, the second marks spent-out and returns false.
    auto ended = [&] {
        Routine r = CoLeaf(*host, "spent", 1);
        while (r.MoveNext()) {
        }
        return r;
    };
    Routine spent = ended();
    // Drops the marks that the stepping by hand left on the host.
    host->events.clear();
    RoutineHandle h = host->StartRoutine(std::move(spent));
    EXPECT_TRUE(h.valid());
    EXPECT_TRUE(h.isDone());

    Routine child = ended();
    host->events.clear();
    host->StartRoutine(CoYieldGiven(*host, &child));
    EXPECT_EQ(host->events, (Events{"before@0", "after@0"}));
    // One more frame shows that nothing was left behind to resume: the events stay as they were.
    Frame();
    EXPECT_EQ(host->events, (Events{"before@0", "after@0"}));
}

TEST_F(RoutineTest, NestedChildsOwnWaitIsHonoured) {
    host->StartRoutine(CoNestedSeconds(*host));
    Frames(5, 0.1f);
    EXPECT_EQ(host->events, (Events{"resumed@3", "parent@3"}));
}

// Takes a pointer so that the handle is read at the yield, not at the start; a test can therefore
// assign it after starting the waiter. The handle must stay alive until then.
Routine CoAwait(Recorder& r, const RoutineHandle* handle, int framesFirst) {
    for (int i = 0; i < framesFirst; ++i)
        co_yield nullptr;
    r.Mark("await");
    co_yield *handle;
    r.Mark("awaited");
}

TEST_F(RoutineTest, YieldedHandleResumesInTheFrameTheAwaitedRoutineEnds) {
    // The waiter is started first so that it comes before the awaited routine in every frame.
    RoutineHandle target;
    // The one frame of delay matters: target is still empty here, and an empty handle would let
    // the waiter continue at once.
    host->StartRoutine(CoAwait(*host, &target, 1));
    target = host->StartRoutine(CoLeaf(*host, "target", 3));
    Frames(5);
    EXPECT_EQ(host->events, (Events{"target-in@0", "await@1", "target-out@3", "awaited@3"}));
}

TEST_F(RoutineTest, YieldedHandleOfAnEndedOrEmptyRoutineContinuesAtOnce) {
    struct Row {
        const char* name;
        std::function<RoutineHandle(Recorder&)> make;
    };
    const Row rows[] = {
        {"ended in its first step", [](Recorder& r) { return r.StartRoutine(CoLeaf(r, "t", 0)); }},
        {"ended frames ago", [](Recorder& r) { return r.StartRoutine(CoLeaf(r, "t", 1)); }},
        {"refused start", [](Recorder&) { return RoutineHandle(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Stage stage;
        RoutineHandle target = row.make(*stage.host);
        stage.Frames(3);
        // Clears the target's own marks; the waiter's two marks must then share frame 3, with no
        // frame spent waiting.
        stage.host->events.clear();
        stage.host->StartRoutine(CoAwait(*stage.host, &target, 0));
        EXPECT_EQ(stage.host->events, (Events{"await@3", "awaited@3"}));
    }
}

TEST_F(RoutineTest, YieldedHandleOfAStoppedRoutineResumes) {
    RoutineHandle target = host->StartRoutine(CoNextFrames(*host, "t", 100));
    host->StartRoutine(CoAwait(*host, &target, 0));
    Frames(2);
    // The stop comes in Update of frame 3, ahead of the routine phase, so the waiter can still
    // resume in that same frame.
    host->onUpdate = [&] { host->StopRoutine(target); };
    Frame();
    EXPECT_EQ(host->events.back(), "awaited@3");
}

TEST_F(RoutineTest, YieldedHandleOnAnotherHostResumesWhenThatHostIsDestroyed) {
    auto otherObject = platform::SceneObject::Create("Other");
    Recorder& other = otherObject->AddComponent<Recorder>();
    RoutineHandle target = other.StartRoutine(CoNextFrames(other, "t", 100));
    host->StartRoutine(CoAwait(*host, &target, 0));
    Frames(2);
    platform::Destroy(otherObject.get());  // takes effect at the end of frame 3
    Frame();
    EXPECT_TRUE(target.isDone());
    // The target marks on the other recorder, so this host holds only the waiter's two events. The
    // extra frame would expose a resume that came late or twice.
    Frame();
    EXPECT_EQ(host->events, (Events{"await@0", "awaited@3"}));
}

// keepWaiting() is true for the first `waitAsks` questions; records the frame of every question.
class CountingCondition final : public platform::WaitCondition {
public:
    explicit CountingCondition(int waitAsks) : _waitAsks(waitAsks) {}
    bool keepWaiting() override {
        // The question is recorded before it is compared, so waitAsks = 2 answers true at sizes 1
        // and 2 and false at 3: asked in frames 0, 1 and 2.
        asked.push_back(platform::Time::frameCount());
        return static_cast<int>(asked.size()) <= _waitAsks;
    }
    std::vector<int> asked;

private:
    int _waitAsks;
};

// The condition is yielded by reference, so the caller owns it and must keep it alive until the
// wait ends.
Routine CoCondition(Recorder& r, platform::WaitCondition& c) {
    co_yield c;
    r.Mark("go");
}

TEST_F(RoutineTest, WaitConditionIsAskedAtOnceThenOncePerFrame) {
    struct Row {
        const char* name;
        int waitAsks;
        std::vector<int> expectedAsks;
        Events expected;
    };
    const Row rows[] = {
        {"not waiting at once continues in the same step", 0, {0}, {"go@0"}},
        {"waits two questions", 2, {0, 1, 2}, {"go@2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Stage stage;
        CountingCondition c(row.waitAsks);
        stage.host->StartRoutine(CoCondition(*stage.host, c));
        stage.Frames(5);
        EXPECT_EQ(c.asked, row.expectedAsks);
        EXPECT_EQ(stage.host->events, row.expected);
    }
}

Routine CoNestedCondition(Recorder& r, platform::WaitCondition& c) {
    co_yield CoCondition(r, c);
    r.Mark("parent");
}

// A parent and child that both polled the condition would record a frame twice. One waiting answer
// gives questions at 0 and 1, and the parent goes on in the step the child ends.
TEST_F(RoutineTest, WaitConditionInsideANestedChildIsAskedOncePerFrame) {
    CountingCondition c(1);
    host->StartRoutine(CoNestedCondition(*host, c));
    Frames(3);
    EXPECT_EQ(c.asked, (std::vector<int>{0, 1}));
    EXPECT_EQ(host->events, (Events{"go@1", "parent@1"}));
}

Routine CoUntil(Recorder& r, const bool& flag) {
    // The condition is a local of the coroutine frame, so it outlives the suspension that refers
    // to it. The flag belongs to the test and is read afresh at each question.
    platform::WaitUntil untilSet([&flag] { return flag; });
    co_yield untilSet;
    r.Mark("until");
}

Routine CoWhile(Recorder& r, const bool& flag) {
    platform::WaitWhile whileSet([&flag] { return flag; });
    co_yield whileSet;
    r.Mark("while");
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileResumeInTheFirstFrameThePredicateAllows) {
    bool ready = false;
    bool busy = true;
    host->StartRoutine(CoUntil(*host, ready));
    host->StartRoutine(CoWhile(*host, busy));
    Frames(2);
    ready = true;
    Frame();
    busy = false;
    Frames(2);
    EXPECT_EQ(host->events, (Events{"until@3", "while@4"}));

    // Five frames have run and both predicates now allow going on, so the new routines mark inside
    // StartRoutine, still in frame 5.
    host->events.clear();
    host->StartRoutine(CoUntil(*host, ready));
    host->StartRoutine(CoWhile(*host, busy));
    EXPECT_EQ(host->events, (Events{"until@5", "while@5"}));
}

class OwnedFlag final : public platform::WaitCondition {
public:
    explicit OwnedFlag(const bool& flag) : _flag(&flag) {}
    bool keepWaiting() override { return !*_flag; }

private:
    const bool* _flag;
};

Routine CoShared(Recorder& r, std::shared_ptr<OwnedFlag> c) {
    co_yield std::move(c);
    r.Mark("shared");
    // Keeps the routine suspended after its wait, so that the condition's release can be told
    // apart from the destruction of the whole coroutine frame.
    co_yield nullptr;
}

TEST_F(RoutineTest, SharedConditionIsHeldWhileWaitingAndReleasedAfter) {
    bool ready = false;
    auto c = std::make_shared<OwnedFlag>(ready);
    std::weak_ptr<OwnedFlag> watch = c;
    // Moving the pointer in leaves the test with only the weak one, so the routine's side alone
    // keeps the condition alive.
    host->StartRoutine(CoShared(*host, std::move(c)));
    Frames(2);
    EXPECT_FALSE(watch.expired());
    ready = true;
    Frame();
    EXPECT_EQ(host->events, (Events{"shared@3"}));
    // The routine is still suspended at its last yield here, so the condition was let go when the
    // wait ended.
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace sgtest
