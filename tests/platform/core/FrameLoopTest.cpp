/*
 * Runs the engine frame by frame and checks which hooks run, in what order and with what time
 * step. Small behaviours either count their calls or append a word to a vector that the test owns
 * and hands over through a pointer. That pointer has to be set after AddComponent and before the
 * next frame, because the hooks use it unchecked. The last two tests need no scene: they reseed
 * the shared random generator and check the numbers and identifiers drawn from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Guid.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {
class FrameLoopTest : public sgtest::EngineTest {};

// Reads the same Time::deltaTime() in both hooks: during a physics step it gives the fixed step,
// during Update the frame's own scaled time.
struct StepCounter : Behaviour {
    void FixedUpdate() override {
        ++fixed;
        fixedDelta = Time::deltaTime();
    }
    void Update() override { lastDelta = Time::deltaTime(); }
    int fixed = 0;
    float fixedDelta = 0;
    float lastDelta = 0;
};
// Writes one line per hook it overrides; leaves Update as Behaviour's own.
struct NoUpdate : Behaviour {
    std::vector<std::string>* out = nullptr;
    void FixedUpdate() override { out->push_back(sceneObject().name() + " fixed"); }
    void LateUpdate() override { out->push_back(sceneObject().name() + " late"); }
};
// Overrides only Update.
struct OnlyUpdate : Behaviour {
    std::vector<std::string>* out = nullptr;
    void Update() override { out->push_back(sceneObject().name() + " update"); }
};

// Yields before its first write, so starting it writes nothing and the first line comes when it is
// resumed. It never ends by itself, so the vector must outlive every frame in which it can still
// run.
Routine CoEveryFrame(std::vector<std::string>* out) {
    for (;;) {
        co_yield nullptr;
        out->push_back("routine");
    }
}
// Starts a routine that writes a line every frame, and in every Update asks for an invocation
// due at once.
struct PhaseWriter : Behaviour {
    std::vector<std::string>* out = nullptr;
    void Start() override {
        Routine routine = CoEveryFrame(out);
        StartRoutine(std::move(routine));
    }
    void Update() override {
        out->push_back("update");
        // The lambda captures the vector's pointer by value instead of this, so the invocation
        // needs nothing from the behaviour.
        std::vector<std::string>* lines = out;
        Invoke([lines] { lines->push_back("invoke"); }, 0);
    }
};
}  // namespace

TEST_F(FrameLoopTest, AHookLeftAsTheBaseOneSilencesOnlyThatHookOfThatBehaviour) {
    // One physics step a frame. "a" leaves Update alone from the first frame; "b", added on
    // the second frame, is of another type and still gets its Update on the same object, and
    // "a" is disabled and enabled again in between.
    std::vector<std::string> lines;
    SceneObject& o = scene().CreateObject("o");
    auto& a = o.AddComponent<NoUpdate>();
    a.out = &lines;
    // A frame of 0.02 s is exactly one fixed step, so "o fixed" appears once.
    Frame(0.02f);
    EXPECT_EQ(lines, (std::vector<std::string>{"o fixed", "o late"}));
    lines.clear();
    auto& b = o.AddComponent<OnlyUpdate>();
    b.out = &lines;
    a.enabled(false);
    Frame(0.02f);
    EXPECT_EQ(lines, (std::vector<std::string>{"o update"}));
    lines.clear();
    a.enabled(true);
    Frame(0.02f);
    // The order goes by hook and not by component: a's two lines stand on either side of b's
    // update.
    EXPECT_EQ(lines, (std::vector<std::string>{"o fixed", "o update", "o late"}));
}

TEST_F(FrameLoopTest, EachFrameRunsUpdateThenRoutinesThenInvokesThenTweens) {
    std::vector<std::string> lines;
    auto& writer = scene().CreateObject("w").AddComponent<PhaseWriter>();
    writer.out = &lines;
    // Ten seconds is far longer than the four frames of 0.02 s run here, so the tween is still
    // active in each of them.
    auto tween = Tweens::Value(0, 1, 10.0f, [&](float) { lines.push_back("tween"); });
    // The first frame also holds Start and the launch of the routine. Its lines are thrown away,
    // so that the loop sees only the steady order.
    Frame(0.02f);
    lines.clear();
    for (int frame = 0; frame < 3; ++frame) {
        Frame(0.02f);
        EXPECT_EQ(lines, (std::vector<std::string>{"update", "routine", "invoke", "tween"}))
            << "frame " << frame;
        lines.clear();
    }
}

TEST_F(FrameLoopTest, PhysicsStepsFollowTheAccumulatedTime) {
    auto& c = scene().CreateObject("c").AddComponent<StepCounter>();
    struct Row {
        float frame;
        int frames;
        int expectedSteps;
    };
    // Steps are total time over 0.02 s: 4 frames of 0.05 s make 0.2 s and so 10 steps, 6 frames of
    // 1/60 s make 0.1 s and so 5. Each row's total is a whole number of steps, so no remainder is
    // carried into the next row, which runs on the same clock.
    for (Row row : {Row{0.02f, 10, 10}, Row{0.05f, 4, 10}, Row{1.0f / 60.0f, 6, 5}, Row{0.01f, 10, 5}}) {
        c.fixed = 0;
        Frames(row.frames, row.frame);
        EXPECT_EQ(c.fixed, row.expectedSteps) << "frame time " << row.frame;
    }
    EXPECT_FLOAT_EQ(c.fixedDelta, 0.02f);
}

TEST_F(FrameLoopTest, DeltaTimeIsClampedThenScaled) {
    auto& c = scene().CreateObject("c").AddComponent<StepCounter>();
    // A frame of 1 s is cut to 1/3 s, in the unscaled time as well. Further down, 0.1 s is under
    // that limit and only the scale of 0.5 applies, giving 0.05 s.
    Frame(1.0f);
    EXPECT_FLOAT_EQ(c.lastDelta, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f);
    Time::timeScale(0.5f);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(c.lastDelta, 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    Time::timeScale(0.0f);
    int before = c.fixed;
    Frame(0.1f);
    EXPECT_EQ(c.fixed, before);  // frozen time: no physics steps
    // Frames are counted even while the time scale is 0.
    EXPECT_EQ(Time::frameCount(), 3);
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(Random::Range(0, 10));
    // Starting again from the same seed must replay the 50 stored draws one by one.
    Random::InitState(42);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Random::Range(0, 10), first[static_cast<std::size_t>(i)]);
    bool sawZero = false, sawNine = false;
    // The seed is fixed, so these draws are the same on each run. Integer ranges leave out the
    // upper bound, so 9 is the largest value from (0, 10), while float ranges may return it.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        sawZero |= v == 0;
        sawNine |= v == 9;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawZero && sawNine);
    // An empty range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(GuidTest, NewGuidsAreDistinctVersionFourAndFormatted) {
    Random::InitState(7);
    Guid a = Guid::NewGuid(), b = Guid::NewGuid();
    EXPECT_NE(a, b);
    std::string s = a.ToString();
    // 32 hex digits and 4 dashes. Index 14 is the first digit of the third group, the version;
    // index 19 opens the fourth group, whose top bits 10 allow only 8, 9, a or b.
    ASSERT_EQ(s.size(), 36u);
    EXPECT_EQ(s[14], '4');
    EXPECT_TRUE(s[19] == '8' || s[19] == '9' || s[19] == 'a' || s[19] == 'b');
    // Identifiers draw from the shared generator, so the same seed yields the same first one.
    Random::InitState(7);
    EXPECT_EQ(Guid::NewGuid(), a);
}
