/*
 * Runs a motion checker against an animated stick figure and judges it by its log lines and by the
 * figure's pose. Each test builds a checker from a JSON list of motion names and bracketed
 * commands, calls Execute and then advances frames. RunToEnd records a snapshot per frame until
 * the end line appears, and the tests pick the frames of one entry by the last line logged. Since
 * that loop stops on an end line already in the log, a test with several runs has to clear the log
 * between them.
 */
#include "debug/MotionChecker.h"

#include <map>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Time.h"
#include "tests/platform/anim/AnimFixture.h"
#include "tests/support/SetFields.h"

namespace Corvix::Scripts::Debugs {
namespace {

using platform::Quaternion;
using platform::Vector3;

// The lines that frame a run in the log. They must match the checker's text exactly, because Count
// compares whole messages and RunToEnd would otherwise go on to its limit.
const std::string kStart = "モーション再生";
const std::string kEnd = "モーション終了";

// The Stick on the MotionCheck controller: Idle (still), Stride (1 s, once, root motion 0.5 up
// and 1 forward), Wave (2 s, once), Spin (1 s, looping). It stands at kHome, turned 30°.
class MotionCheckerTest : public sgtest::AnimFixture {
protected:
    // The state after one frame. lastLine names the entry that was being played then, or is empty
    // if nothing was logged yet.
    struct Snapshot {
        float time;
        std::string lastLine;
        Vector3 position;
        bool rootMotion;
    };

    MotionCheckerTest() {
        animator().runtimeAnimatorController(
            platform::Resources::Load<platform::AnimatorController>("Anim/MotionCheck"));
        stick->transform().localPosition(kHome);
        stick->transform().localRotation(Quaternion::Euler(0, 30, 0));
        // Read back from the transform instead of being computed again, since the tests compare
        // the restored rotation for exact equality.
        facing = stick->transform().localRotation();
        Frames(2);
    }

    // extraFields is spliced in straight after the list, so it must be empty or begin with a
    // comma, as in `, "_transitionTime": 0.5`.
    MotionChecker& Make(const std::string& motionsJson, const std::string& extraFields = "") {
        MotionChecker& checker = platform::SceneObject::Create("Checker")->AddComponent<MotionChecker>();
        sgtest::SetFields(
            checker, R"({"_animator": {"ref": "stick"}, "モーション名": )" + motionsJson + extraFields + "}",
            {{"stick", stick.get()}});
        return checker;
    }
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines())
            if (line.level == platform::LogLevel::Info)
                out.push_back(line.message);
        return out;
    }
    int Count(const std::string& message) const {
        int n = 0;
        for (const std::string& line : InfoLines())
            n += line == message ? 1 : 0;
        return n;
    }
    // Runs frames until the end line has been logged (at most `limit`), noting each frame and
    // the game time of the frame in which each line first appeared.
    void RunToEnd(int limit, float frameSeconds = 1.0f / 60) {
        for (int i = 0; i < limit && Count(kEnd) == 0; ++i) {
            Frame(frameSeconds);
            std::vector<std::string> lines = InfoLines();
            // emplace keeps an existing entry, so going through the whole log again every frame
            // leaves the time of the first sighting untouched.
            for (const std::string& line : lines)
                firstSeen.emplace(line, platform::Time::time());
            snapshots.push_back({platform::Time::time(), lines.empty() ? "" : lines.back(),
                                 stick->transform().localPosition(), animator().applyRootMotion()});
        }
    }
    float TimeOfFirst(const std::string& line) const {
        auto it = firstSeen.find(line);
        // -1 stands for a line that was not seen; game time does not go below 0.
        return it == firstSeen.end() ? -1.0f : it->second;
    }

    // A height of 0.5 keeps the home position apart from the y = 0 of [ResetY], so a missed reset
    // and a missed restore both show.
    const Vector3 kHome{1.0f, 0.5f, 2.0f};
    Quaternion facing;
    std::vector<Snapshot> snapshots;
    // Neither this nor snapshots is emptied by RunToEnd; a second run in the same test has to
    // clear them first.
    std::map<std::string, float> firstSeen;
};

TEST_F(MotionCheckerTest, EmptyListLogsStartAndEndInTheSameFrame) {
    MotionChecker& checker = Make("[]");
    // Spin is not the state the figure starts in, so finding it again afterwards proves that the
    // earlier state was kept, not merely the default one.
    animator().Play("Spin");
    Frames(5);
    checker.Execute();
    Frame();
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{kStart, kEnd}));
    EXPECT_EQ(stick->transform().localPosition(), kHome);
    EXPECT_EQ(stick->transform().localRotation(), facing);
    Frame();
    EXPECT_TRUE(animator().GetCurrentAnimatorStateInfo(0).IsName("Spin"));
}

TEST_F(MotionCheckerTest, CommandsAndMotionsRunInOrderAndTheRunPutsEverythingBack) {
    MotionChecker& checker = Make(R"(["[ApplyRootMotion:true]", "Stride", "[ResetY]", "Wave"])");
    checker.Execute();
    RunToEnd(600);
    ASSERT_EQ(InfoLines(), (std::vector<std::string>{kStart, "Play: [ApplyRootMotion:true]", "Play: Stride",
                                                     "Play: [ResetY]", "Play: Wave", kEnd}));

    std::vector<const Snapshot*> stride, wave;
    for (const Snapshot& s : snapshots) {
        // Snapshots are grouped by the last line logged, so the frames of the two commands, if
        // there are any, fall in neither group.
        if (s.lastLine == "Play: Stride")
            stride.push_back(&s);
        if (s.lastLine == "Play: Wave")
            wave.push_back(&s);
    }
    ASSERT_FALSE(stride.empty());
    ASSERT_FALSE(wave.empty());
    for (const Snapshot* s : stride)
        EXPECT_TRUE(s->rootMotion);
    // A second of Stride's root motion: 0.5 up, and 1 forward along the 30° heading.
    const Vector3 strode = stride.back()->position;
    // Heading 30° splits the 1 forward into sin 30° = 0.5 on x and cos 30° = 0.866 on z, so the
    // end is near (1.5, 1.0, 2.866). One frame covers about 1/60 = 0.017 forward, which the
    // tolerance of 0.02 allows for.
    EXPECT_NEAR(strode.y, kHome.y + 0.5f, 0.02f);
    EXPECT_NEAR(strode.x, kHome.x + 0.5f, 0.02f);
    EXPECT_NEAR(strode.z, kHome.z + 0.866f, 0.02f);
    for (const Snapshot* s : wave) {
        EXPECT_EQ(s->position.y, 0.0f) << "[ResetY] puts the character on y = 0";
        EXPECT_NEAR(s->position.x, strode.x, 1e-4f);
        EXPECT_NEAR(s->position.z, strode.z, 1e-4f);
    }

    EXPECT_FALSE(animator().applyRootMotion());
    EXPECT_EQ(stick->transform().localPosition(), kHome);
    EXPECT_EQ(stick->transform().localRotation(), facing);
    // One more frame shows that the restored pose holds once the animator has been evaluated
    // again.
    Frame();
    EXPECT_TRUE(animator().GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "back in the state it was in";
    EXPECT_EQ(stick->transform().localPosition(), kHome);
}

TEST_F(MotionCheckerTest, ALoopingMotionHoldsTheRunForTwoSeconds) {
    struct Row {
        const char* motion;
        float low, high;  // seconds from its "Play: " line to the next entry's
    };
    // Two seconds are 40 of these frames. The looping clip must hold for that time almost exactly,
    // while the clip played once may end up to two frames late, at 1.1 s.
    const float frame = 0.05f;
    const Row rows[] = {
        {"Spin", 2.0f - 1e-3f, 2.0f + 1e-3f},        // 1 s looping clip
        {"Stride", 1.0f - 1e-3f, 1.0f + 2 * frame},  // 1 s clip played once: until it has played
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.motion);
        log.Clear();
        snapshots.clear();
        firstSeen.clear();
        // The trailing [ResetY] is there for its log line, whose time marks the moment the motion
        // before it let go.
        MotionChecker& checker = Make(std::string(R"([")") + row.motion + R"(", "[ResetY]"])");
        checker.Execute();
        RunToEnd(200, frame);
        ASSERT_EQ(Count(kEnd), 1);
        const float held = TimeOfFirst("Play: [ResetY]") - TimeOfFirst(std::string("Play: ") + row.motion);
        EXPECT_GE(held, row.low);
        EXPECT_LE(held, row.high);
    }
}

TEST_F(MotionCheckerTest, EmptyEntriesAreSkippedWithoutAPlayLine) {
    MotionChecker& checker = Make(R"(["", "[ResetY]", ""])");
    checker.Execute();
    RunToEnd(10);
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{kStart, "Play: [ResetY]", kEnd}));
}

TEST_F(MotionCheckerTest, ExecuteDuringARunDoesNotStartASecondRun) {
    MotionChecker& checker = Make(R"(["Stride"])");
    checker.Execute();
    Frames(10);
    ASSERT_EQ(Count(kStart), 1);
    checker.Execute();
    RunToEnd(300);
    // Two seconds are longer than the whole of Stride, so a request that had been queued instead
    // of dropped would have logged a second start by now.
    Frames(120);
    EXPECT_EQ(Count(kStart), 1);
    EXPECT_EQ(Count(kEnd), 1);
    checker.Invoke("Execute", 0);  // the by-name command, as a debug menu would call it
    Frames(2);
    EXPECT_EQ(Count(kStart), 2) << "a request after the run starts a new one";
}

TEST_F(MotionCheckerTest, TransitionTimeIsTheCrossFadeDuration) {
    struct Row {
        const char* name;
        const char* fields;
        bool inTransitionAfterFiveFrames;
    };
    const Row rows[] = {
        {"default 0.01 s", "", false},
        {"half a second", R"(, "_transitionTime": 0.5)", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Puts the figure back in Idle, so that both rows fade into Wave from the same state.
        animator().Play("Idle");
        Frames(2);
        MotionChecker& checker = Make(R"(["Wave"])", row.fields);
        checker.Execute();
        // Five frames are about 0.083 s: past a fade of 0.01 s, but well inside one of 0.5 s.
        Frames(5);
        EXPECT_EQ(animator().IsInTransition(0), row.inTransitionAfterFiveFrames);
        RunToEnd(300);
        ASSERT_EQ(Count(kEnd), 1);
        // Without this the second row's RunToEnd would find the first row's end line and return at
        // once.
        log.Clear();
    }
}

}  // namespace
}  // namespace Corvix::Scripts::Debugs
