#include "kit/utils/AnimatorAsyncPlayer.h"

#include <functional>
#include <string>

#include "kit/extensions/AnimatorExtension.h"
#include "tests/kit/utils/AnimRoutineFixture.h"

namespace Corvix::Scripts::Utils {
namespace {

using Extensions::AnimatorExtension;
using platform::Routine;

class AnimatorAsyncPlayerTest : public sgtest::AnimRoutineFixture {
protected:
    // Settles the Stick in `state` (bound, a couple of frames in) so each case starts alike.
    void Settle(const char* state) {
        animator().Play(state);
        Frames(2);
    }
};

constexpr float kFrame = 1.0f / 60;

// The play is applied when the routine starts; the routine phase of frame k then sees
// (k - 1) frames of animation, so the end comes one frame after the pass is complete, or two
// when the summed frame times fall a rounding error short of the pass.
TEST_F(AnimatorAsyncPlayerTest, PlayEndsInTheFrameTheStateReachesTheEndOfItsFirstPass) {
    struct Row {
        const char* state;
        float passSeconds;  // clip length / state speed
    };
    const Row rows[] = {
        {"Wave", 2.0f},          // 2 s clip, once
        {"Spin", 1.0f},          // 1 s clip, looping: ends after its first loop
        {"Ninety", 0.75f},       // 1.5 s clip at speed 2
        {"SlowWaveLoop", 4.0f},  // 2 s clip at speed 0.5, looping
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        Settle("Zero");
        const float start = platform::Time::time();
        Start(AnimatorAsyncPlayer::CoPlay(animator(), row.state));
        RunUntilDone(600);
        ASSERT_TRUE(ending.done);
        EXPECT_EQ(ending.stateHash, Hash((std::string("Base Layer.") + row.state).c_str()));
        const float stepNormalized = kFrame / row.passSeconds;
        EXPECT_GE(ending.normalizedTime, 1.0f - 1e-5f);
        EXPECT_LT(ending.normalizedTime, 1.0f + stepNormalized + 1e-4f) << "ended a frame late";
        EXPECT_GE(ending.time - start, row.passSeconds);
        EXPECT_LE(ending.time - start, row.passSeconds + 2 * kFrame + 1e-3f);
    }
}

TEST_F(AnimatorAsyncPlayerTest, EveryWayToPlayWaitsTheSame) {
    struct Row {
        const char* name;
        std::function<Routine()> make;
    };
    const int wave = Hash("Wave");
    const Row rows[] = {
        {"by name", [&] { return AnimatorAsyncPlayer::CoPlay(animator(), "Wave"); }},
        {"by hash", [&] { return AnimatorAsyncPlayer::CoPlay(animator(), wave, 0); }},
        {"extension by name", [&] { return AnimatorExtension::CoPlay(animator(), "Wave"); }},
        {"extension by hash", [&] { return AnimatorExtension::CoPlay(animator(), wave); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Settle("Zero");
        const float start = platform::Time::time();
        Start(row.make());
        RunUntilDone(600);
        ASSERT_TRUE(ending.done);
        EXPECT_TRUE(animator().GetCurrentAnimatorStateInfo(0).IsName("Wave"));
        EXPECT_GE(ending.time - start, 2.0f);
        EXPECT_LE(ending.time - start, 2.0f + 2 * kFrame + 1e-3f);
    }
}

TEST_F(AnimatorAsyncPlayerTest, PlayOfAnotherStateEndsTheWaitInTheFirstFrameTheLayerReportsIt) {
    Settle("Zero");
    Start(AnimatorAsyncPlayer::CoPlay(animator(), "Wave"));
    Frames(30);
    ASSERT_FALSE(ending.done);
    animator().Play("Spin");
    Frame();
    EXPECT_TRUE(animator().GetCurrentAnimatorStateInfo(0).IsName("Spin"));
    EXPECT_FALSE(ending.done) << "this frame's routine phase ran before the animator took the request";
    Frame();
    ASSERT_TRUE(ending.done);
    EXPECT_EQ(ending.stateHash, Hash("Base Layer.Spin"));
}

TEST_F(AnimatorAsyncPlayerTest, PlayOnLayerOneWatchesThatLayer) {
    UseController("Anim/Layered");
    Frame();
    const float start = platform::Time::time();
    Start(AnimatorAsyncPlayer::CoPlay(animator(), "Turn", 1));  // 1 s clip; layer 0 plays 2 s Wave
    RunUntilDone(600);
    ASSERT_TRUE(ending.done);
    EXPECT_GE(ending.time - start, 1.0f);
    EXPECT_LE(ending.time - start, 1.0f + 2 * kFrame + 1e-3f);
    EXPECT_TRUE(animator().GetCurrentAnimatorStateInfo(1).IsName("Turn"));
}

// The routine starts between frames: the transition is seen in its first step, with no real
// time spent, so the wait is the target clip's length over the leaving state's speed.
TEST_F(AnimatorAsyncPlayerTest, CrossFadeEndsOneTargetLengthOverTheLeavingSpeedAfterTheRequest) {
    struct Row {
        const char* name;
        const char* from;
        std::function<Routine()> make;
        float seconds;
    };
    const int wave = Hash("Wave");
    const Row rows[] = {
        {"a transition shorter than a frame", "Zero",
         [&] { return AnimatorAsyncPlayer::CoCrossFadeInFixedTime(animator(), "Wave", 0.01f); }, 2.0f},
        {"a half-second transition", "Zero",
         [&] { return AnimatorAsyncPlayer::CoCrossFadeInFixedTime(animator(), "Wave", 0.5f); }, 2.0f},
        {"by hash", "Zero",
         [&] { return AnimatorAsyncPlayer::CoCrossFadeInFixedTime(animator(), wave, 0.2f, 0); }, 2.0f},
        {"leaving a state of speed 2", "Ninety",
         [&] { return AnimatorAsyncPlayer::CoCrossFadeInFixedTime(animator(), "Wave", 0.2f); }, 1.0f},
        {"the target's own speed does not count", "Zero",
         [&] { return AnimatorAsyncPlayer::CoCrossFadeInFixedTime(animator(), "Ninety", 0.2f); }, 1.5f},
        {"extension, default transition", "Zero",
         [&] { return AnimatorExtension::CoCrossFadeInFixedTime(animator(), "Wave"); }, 2.0f},
        {"extension by hash", "Zero",
         [&] { return AnimatorExtension::CoCrossFadeInFixedTime(animator(), wave); }, 2.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Settle(row.from);
        const float start = platform::Time::time();
        Start(row.make());
        RunUntilDone(600);
        ASSERT_TRUE(ending.done);
        EXPECT_GE(ending.time - start, row.seconds - 1e-4f);
        EXPECT_LE(ending.time - start, row.seconds + kFrame + 1e-4f);
    }
}

// The worked example: a transition first seen 0.3 s of real time after the request, into a
// 1.3 s clip, from a state of speed 2, waits (1.3 - 0.3) / 2 = 0.5 s more of game time.
// A cross-fade into LeaveTwin (the same clip as Leave) is not recognised; the one into Target
// that interrupts it is, in the next frame. Game time runs at half speed, so the 0.3 s must
// be read from the real clock (the game clock would say 0.15 s and give 0.575 s).
TEST_F(AnimatorAsyncPlayerTest, CrossFadeSubtractsTheRealTimeSpentBeforeTheTransitionWasSeen) {
    UseController("Anim/CrossFadeTimes");
    Frames(2);
    ASSERT_TRUE(animator().GetCurrentAnimatorStateInfo(0).IsName("Leave"));
    platform::Time::timeScale(0.5f);
    Start(AnimatorAsyncPlayer::CoCrossFadeInFixedTime(animator(), "LeaveTwin", 1.0f));
    ASSERT_FALSE(ending.done);
    animator().CrossFadeInFixedTime("Target", 1.0f, 0);
    animator().Update(0);
    Frame(0.3f);
    ASSERT_TRUE(animator().IsInTransition(0));
    const float seen = platform::Time::time();
    RunUntilDone(100, 0.1f);
    ASSERT_TRUE(ending.done);
    EXPECT_NEAR(ending.time - seen, 0.5f, 1e-3f);
}

TEST_F(AnimatorAsyncPlayerTest, RemainingWaitAfterTheTransitionIsSeen) {
    struct Row {
        const char* name;
        float length, spent, speed, wait;
    };
    const Row rows[] = {
        {"worked example", 1.3f, 0.3f, 2.0f, 0.5f},
        {"seen at once", 1.3f, 0.0f, 1.0f, 1.3f},
        {"seen after the clip's length: passed on negative", 1.0f, 1.5f, 1.0f, -0.5f},
        {"a leaving state of speed 0 counts as 1", 1.3f, 0.3f, 0.0f, 1.0f},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(AnimatorAsyncPlayer::CrossFadeRemainingSeconds(row.length, row.spent, row.speed),
                    row.wait, 1e-6f)
            << row.name;
}

TEST_F(AnimatorAsyncPlayerTest, MissingAnimatorLogsAndEndsAtOnce) {
    struct Row {
        const char* name;
        std::function<Routine()> make;
        const char* line;
    };
    const platform::Ref<platform::Animator> none;
    const Row rows[] = {
        {"play", [&] { return AnimatorAsyncPlayer::CoPlay(none, "Wave"); },
         "[AnimatorAsyncPlayer] CoPlay 'Wave' failed: no animator"},
        {"cross-fade by hash", [&] { return AnimatorAsyncPlayer::CoCrossFadeInFixedTime(none, 7, 0.1f); },
         "[AnimatorAsyncPlayer] CoCrossFadeInFixedTime hash 7 failed: no animator"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        log.Clear();
        Start(row.make());
        EXPECT_TRUE(ending.done);
        EXPECT_TRUE(log.HasError(row.line)) << log.Dump();
        EXPECT_EQ(log.CountErrors(), 1) << log.Dump();
    }
}

}  // namespace
}  // namespace Corvix::Scripts::Utils
