// The watcher's resolution step and smoothing, with the screen sizes and frame times worked out
// by hand: a phone recorded at 1080 x 2340 running at 810 x 1755.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "debug/FrameRateWatcher.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace platform;
using Debug::FrameRateWatcher;

class FrameRateWatcherTest : public sgtest::EngineTest {
protected:
    // Records `original` at construction, then runs at `current`.
    FrameRateWatcher Make(int originalW, int originalH, int currentW, int currentH) {
        // The order matters: the watcher records the screen size in its constructor, so Reset must
        // come first and SetResolution after it. Swapped, the watcher would take the running size
        // for the original, and both the pixel floor and RestoreResolution would work from the
        // wrong shape.
        Screen::Reset(originalW, originalH);
        FrameRateWatcher watcher;
        Screen::SetResolution(currentW, currentH, true);
        return watcher;
    }
    void Run(FrameRateWatcher& watcher, int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            Frame(dt);
            // Update follows Frame so that it reads the delta of the frame just run; each pair
            // adds one sample while a countdown is armed.
            watcher.Update();
        }
    }
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> out;
        // Messages that begin with "[" are dropped, so a row's expected log holds just the lines
        // of the resolution step.
        for (const auto& line : log.lines())
            if (line.level == LogLevel::Info && line.message.rfind("[", 0) != 0)
                out.push_back(line.message);
        return out;
    }
};

TEST_F(FrameRateWatcherTest, AnArmedCountdownLowersTheResolutionByTheSampledFrameTime) {
    const struct {
        const char* name;
        float dt;
        int frames;
        int expectedW, expectedH;
        std::vector<std::string> expectedLog;
    } rows[] = {
        // 0.016666668 / 0.0333 = 0.5005 of the pixels: sqrt = 0.70746, 573.04 and 1241.6 rounded up.
        {"30 fps",
         0.0333f,
         20,
         574,
         1242,
         {"ExecuteSetResolution: avgDt=0.033 frames=20", "\t810x1755 -> 574x1242"}},
        // 1/60 / 0.1 = 0.1667 loses to the floor of ceil(2340 / 1080 * 186624) = 404352 pixels,
        // 0.28444 of 810 x 1755: sqrt = 0.53333, just above 432 and 936.
        {"10 fps, the floor wins",
         0.1f,
         25,
         433,
         937,
         {"ExecuteSetResolution: avgDt=0.100 frames=25", "\t810x1755 -> 433x937"}},
        {"50 fps is fast enough", 0.02f, 20, 810, 1755, {"ExecuteSetResolution: avgDt=0.020 frames=20"}},
        {"19 frames are too few", 0.1f, 19, 810, 1755, {}},
    };
    for (const auto& row : rows) {
        log.Clear();
        FrameRateWatcher watcher = Make(1080, 2340, 810, 1755);
        // The countdown equals the number of frames run, so the last Update brings it to 0 and
        // triggers the step without a call by hand.
        watcher.PrepareSetResolution(row.frames);
        Run(watcher, row.frames, row.dt);
        EXPECT_EQ(Screen::width(), row.expectedW) << row.name;
        EXPECT_EQ(Screen::height(), row.expectedH) << row.name;
        EXPECT_EQ(InfoLines(), row.expectedLog) << row.name;
        EXPECT_EQ(watcher.setResolutionFrameTimer(), 0) << row.name << ": idle after the countdown";
        // Idle: more slow frames change nothing until it is armed again.
        Run(watcher, 30, 0.2f);
        EXPECT_EQ(Screen::width(), row.expectedW) << row.name;
    }
}

TEST_F(FrameRateWatcherTest, AResolutionAlreadyAtTheFloorIsLeftAloneWithoutALogLine) {
    // For a 1080 x 2340 original the floor is 404352 pixels. 432 x 935 = 403920 and 400 x 1000 =
    // 400000 lie below it, and 936 x 432 meets it exactly, so equality counts as reached,
    // whichever way the screen is turned.
    const struct { int w, h; } rows[] = {{432, 935}, {936, 432}, {400, 1000}};
    for (const auto& row : rows) {
        log.Clear();
        FrameRateWatcher watcher = Make(1080, 2340, row.w, row.h);
        watcher.PrepareSetResolution(20);
        Run(watcher, 20, 0.1f);
        EXPECT_EQ(Screen::width(), row.w);
        EXPECT_EQ(Screen::height(), row.h);
        EXPECT_TRUE(InfoLines().empty()) << log.Dump();
    }
}

TEST_F(FrameRateWatcherTest, ACheckCalledByHandUsesTheSamplesSoFarAndAnUnarmedWatcherSamplesNothing) {
    FrameRateWatcher watcher = Make(1080, 2340, 810, 1755);
    watcher.PrepareSetResolution(100);
    Run(watcher, 25, 0.1f);
    // 100 armed minus 25 run leaves 75. The call by hand then works from those 25 samples, gives
    // the same 433 as the 10 fps row, and ends the countdown.
    EXPECT_EQ(watcher.setResolutionFrameTimer(), 75);
    watcher.ExecuteSetResolution();
    EXPECT_EQ(Screen::width(), 433);
    EXPECT_EQ(watcher.setResolutionFrameTimer(), 0);

    log.Clear();
    // Back to the larger size, so that a step taken from leftover samples would show as 433 again.
    Screen::SetResolution(810, 1755, true);
    watcher.PrepareSetResolution(0);
    Run(watcher, 25, 0.1f);
    watcher.ExecuteSetResolution();
    EXPECT_EQ(Screen::width(), 810) << "nothing was sampled";
    EXPECT_TRUE(InfoLines().empty()) << log.Dump();
}

TEST_F(FrameRateWatcherTest, TheMinimumResolutionKeepsTheRecordedShapeWithAShortSideOf432) {
    const struct {
        int w, h, expectedW, expectedH;
    } rows[] = {{1170, 2532, 432, 935}, {2340, 1080, 936, 432}, {1080, 2340, 432, 936}};
    for (const auto& row : rows) {
        // 640 x 480 has none of the recorded shapes, so the result can only come from the recorded
        // size: 432 x 2532 / 1170 = 934.9 gives 935.
        FrameRateWatcher watcher = Make(row.w, row.h, 640, 480);
        watcher.SetMinimumResolution();
        EXPECT_EQ(Screen::width(), row.expectedW) << row.w << "x" << row.h;
        EXPECT_EQ(Screen::height(), row.expectedH) << row.w << "x" << row.h;
        watcher.RestoreResolution();
        EXPECT_EQ(Screen::width(), row.w);
        EXPECT_EQ(Screen::height(), row.h);
        EXPECT_TRUE(Screen::fullScreen());
    }
}

TEST_F(FrameRateWatcherTest, FrameTimesAreSmoothedWithTheNewestFrameWeightedByOneMinusEToTheMinus3Dt) {
    FrameRateWatcher watcher = Make(810, 1755, 810, 1755);
    Time::timeScale(0.5f);
    Run(watcher, 1, 0.1f);
    // From 0: dt (1 - e^(-0.3)) = 0.1 x 0.259182; the game clock's half: 0.05 (1 - e^(-0.15)).
    EXPECT_NEAR(watcher.frameTime(), 0.0259182f, 1e-6f);
    EXPECT_NEAR(watcher.clampedFrameTime(), 0.05f * 0.1392920f, 1e-6f);
    // After 600 frames the start value has faded to e^(-30) of its weight, and to e^(-15) on the
    // half-speed clock, so both averages sit on their frame time well within 1e-5.
    Run(watcher, 600, 1.0f / 60.0f);
    EXPECT_NEAR(watcher.frameTime(), 1.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(watcher.clampedFrameTime(), 1.0f / 120.0f, 1e-5f);
}

}  // namespace
