/*
 * Steps tweens through simulated frames and checks when they update, complete, stop and release
 * the routines waiting on them. The Tweens factories start a tween in the current engine, Frame
 * and Frames advance time, and callbacks write into locals that the checks read afterwards. Those
 * callbacks capture by reference, so the locals must stay alive as long as the tween can still
 * call them. The last two tests run without an engine and cover a tween that cannot start and one
 * that no shared_ptr owns.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/routines/Routine.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

class TweenTest : public sgtest::EngineTest {};

struct Host : Behaviour {};

// Alpha starts at 1, so a one-second fade to 0 stands at 0.5 after two frames of 0.25 s.
struct Faded : Behaviour {
    float alpha() const { return _alpha; }
    void alpha(float a) { _alpha = a; }
    float _alpha = 1;
};

TEST_F(TweenTest, ValueTweenCompletesAfterDurationOverFrameTimeFrames) {
    struct Row {
        float duration, frame;
        int expectedFrames;
    };
    // The expected count is duration over frame time, rounded up: 0.3 s at 0.25 s takes 2 frames,
    // and the second overshoots but still reports exactly 1. Sums of 0.1 or 1/60 may be a rounding
    // error off the duration, which must not cost an extra frame.
    for (Row row :
         {Row{1.0f, 0.25f, 4}, Row{0.5f, 0.1f, 5}, Row{1.0f, 1.0f / 60.0f, 60}, Row{0.3f, 0.25f, 2}}) {
        std::vector<float> seen;
        int completed = 0;
        auto t = Tweens::Value(0, 1, row.duration, [&](float v) { seen.push_back(v); });
        t->OnComplete([&] { ++completed; });
        int frames = 0;
        // The cap turns a tween that never ends into a failed count instead of a hanging test.
        while (t->IsActive() && frames < 1000) {
            Frame(row.frame);
            ++frames;
        }
        EXPECT_EQ(frames, row.expectedFrames) << row.duration << " s at " << row.frame;
        EXPECT_TRUE(t->IsComplete());
        EXPECT_EQ(completed, 1);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), 1.0f) << "ends exactly on 1";
        EXPECT_EQ(static_cast<int>(seen.size()), row.expectedFrames) << "one update per frame";
    }
}

TEST_F(TweenTest, EaseShapesTheUpdatesAndTheFirstChangeIsNextFrame) {
    std::vector<float> seen;
    auto t = Tweens::Value(0, 1, 1.0f, [&](float v) { seen.push_back(v); });
    // Setting the ease after creation still shapes the first update, since the setter is not
    // called before the next frame.
    t->SetEase(Ease::InQuad);
    EXPECT_TRUE(seen.empty()) << "nothing before the first frame";
    Frames(4, 0.25f);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FLOAT_EQ(seen[0], 0.0625f);
    EXPECT_FLOAT_EQ(seen[1], 0.25f);
    EXPECT_FLOAT_EQ(seen[2], 0.5625f);
    EXPECT_EQ(seen[3], 1.0f);
}

TEST_F(TweenTest, ToReadsItsStartWhenTheDelayIsOver) {
    float value = 2;
    // The first two frames use up the delay, and the getter is read at its end, when value is 6.
    // Half of the 0.5 s duration later it is 6 + (10 - 6) * 0.5 = 8, and one more frame brings it
    // to 10.
    auto t = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10, 0.5f);
    t->SetDelay(0.5f);
    Frame(0.25f);
    value = 6;  // changed during the delay: the tween starts from here
    Frame(0.25f);
    EXPECT_EQ(value, 6.0f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(value, 8.0f);
    Frame(0.25f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(t->IsComplete());
}

TEST_F(TweenTest, ScaledTimeByDefaultUnscaledOnRequest) {
    Time::timeScale(0.5f);
    float scaled = 0, unscaled = 0;
    auto a = Tweens::Value(0, 1, 1.0f, [&](float v) { scaled = v; });
    auto b = Tweens::Value(0, 1, 1.0f, [&](float v) { unscaled = v; });
    b->SetIgnoreTimeScale(true);
    // Half a second passes: at a time scale of 0.5 the first tween sees 0.25 s of it, the second
    // all 0.5 s.
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

TEST_F(TweenTest, KillStopsInPlaceAndKillCompleteJumpsToTheEnd) {
    float a = 0, b = 0;
    int aCompleted = 0, bCompleted = 0;
    auto ta = Tweens::Value(0, 1, 1.0f, [&](float v) { a = v; });
    ta->OnComplete([&] { ++aCompleted; });
    auto tb = Tweens::Value(0, 1, 1.0f, [&](float v) { b = v; });
    tb->OnComplete([&] { ++bCompleted; });
    Frame(0.25f);
    ta->Kill();
    tb->Kill(true);
    // Enough time for both to finish had they been left running, so a still being 0.25 shows that
    // the kill held.
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_EQ(aCompleted, 0);
    EXPECT_FALSE(ta->IsActive());
    EXPECT_FALSE(ta->IsComplete());
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(bCompleted, 1);
    EXPECT_TRUE(tb->IsComplete());
    tb->Kill(true);  // a second kill changes nothing
    EXPECT_EQ(bCompleted, 1);
    EXPECT_EQ(Tweens::activeCount(), 0u);
}

// The tween is taken by value so that the suspended coroutine shares its ownership. resumedFrame
// is a reference and must outlive the routine.
Routine CoAwait(std::shared_ptr<Tween> tween, int& resumedFrame) {
    co_yield tween;
    resumedFrame = Time::frameCount();
}

Routine CoAwaitCompletion(std::shared_ptr<Tween> tween, int& resumedFrame) {
    co_yield tween->WaitForCompletion();
    resumedFrame = Time::frameCount();
}

TEST_F(TweenTest, RoutineAwaitingATweenResumesInTheFrameItCompletes) {
    auto& host = scene().CreateObject("host").AddComponent<Host>();
    int completedFrame = -1, resumedA = -1, resumedB = -1;
    auto t = Tweens::Value(0, 1, 0.75f, [](float) {});
    t->OnComplete([&] { completedFrame = Time::frameCount(); });
    host.StartRoutine(CoAwait(t, resumedA));
    host.StartRoutine(CoAwaitCompletion(t, resumedB));
    Frames(5, 0.25f);
    // 0.75 s at 0.25 s a frame ends in frame 3. Both ways of waiting must resume in that same
    // frame, not one later.
    EXPECT_EQ(completedFrame, 3);
    EXPECT_EQ(resumedA, 3);
    EXPECT_EQ(resumedB, 3);
}

TEST_F(TweenTest, RoutineAwaitingAKilledTweenResumes) {
    auto& host = scene().CreateObject("host").AddComponent<Host>();
    int resumed = -1;
    auto t = Tweens::Value(0, 1, 10.0f, [](float) {});
    host.StartRoutine(CoAwait(t, resumed));
    Frames(2, 0.25f);
    EXPECT_EQ(resumed, -1);
    t->Kill();
    Frame(0.25f);
    // The kill falls between frames 2 and 3, so the routine goes on in frame 3 although the ten
    // seconds are far from over.
    EXPECT_EQ(resumed, 3);
}

TEST_F(TweenTest, TweenStartedFromACompletionCallbackRuns) {
    float second = 0;
    auto first = Tweens::Value(0, 1, 0.25f, [](float) {});
    // The second tween is created while the first is completing, and its returned pointer is
    // dropped, so the engine has to keep it alive. It then gets exactly the two frames that its
    // 0.5 s need.
    first->OnComplete([&] { Tweens::Value(0, 1, 0.5f, [&](float v) { second = v; }); });
    Frame(0.25f);
    EXPECT_TRUE(first->IsComplete());
    Frames(2, 0.25f);
    EXPECT_EQ(second, 1.0f);
}

TEST_F(TweenTest, FadeDrivesAlphaAndDiesWithItsTarget) {
    auto& object = scene().CreateObject("panel");
    auto& group = object.AddComponent<Faded>();
    auto fade = Tweens::Fade(Ref<Faded>(&group), 0.0f, 1.0f);
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.5f);
    DestroyImmediate(object);
    // This frame finds the target gone and ends the fade without completing it; the later
    // Kill(true) cannot change that.
    Frame(0.25f);
    EXPECT_FALSE(fade->IsActive());
    EXPECT_FALSE(fade->IsComplete());
    fade->Kill(true);
    EXPECT_FALSE(fade->IsComplete()) << "no completion without a target";
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(TweenTest, TweensLiveAndDieWithTheEngineThatRanThem) {
    float outerValue = 0, innerValue = 0;
    auto outer = Tweens::Value(0, 1, 1.0f, [&](float v) { outerValue = v; });
    Frame(0.25f);
    std::shared_ptr<Tween> inner;
    {
        // While it exists, this engine is the current one, so the inner tween belongs to it. Its
        // Step gives no time to the outer tween, which stays at 0.25.
        Engine other;
        inner = Tweens::Value(0, 1, 1.0f, [&](float v) { innerValue = v; });
        other.Step(0.25f);
        EXPECT_FLOAT_EQ(innerValue, 0.25f);
    }
    EXPECT_FALSE(inner->IsActive()) << "an ending engine kills its tweens";
    EXPECT_FALSE(inner->IsComplete());
    EXPECT_TRUE(outer->IsActive()) << "another engine coming and going leaves this one's tweens";
    EXPECT_FLOAT_EQ(outerValue, 0.25f);
}

TEST(TweenWithoutEngineTest, LogsAndReturnsAKilledTween) {
    // There is no fixture to capture the log here, so this must exist before the call that reports
    // the error.
    sgtest::LogCapture log;
    bool called = false;
    auto t = Tweens::Value(0, 1, 1.0f, [&](float) { called = true; });
    // The caller gets an inactive tween rather than null, so it can use the result without a
    // check.
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->IsActive());
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.HasError("[Tween]")) << log.Dump();
}

}  // namespace

namespace {

TEST(TweenWithoutEngineTest, AnUnsharedTweenCannotHandItselfOutAsAWait) {
    sgtest::LogCapture log;
    // It lives on the stack, so there is no shared ownership to pass on to a waiting routine; the
    // call gives null and logs why.
    FloatTween local(
        0, 1, [](float) {}, 1.0f);
    EXPECT_EQ(local.WaitForCompletion(), nullptr);
    EXPECT_TRUE(log.HasError("[Tween] WaitForCompletion")) << log.Dump();
}

}  // namespace
