// The bot's finger through the real input phase: its events go through the input module and the
// event system to a full-screen input poller, and the motion time follows the poller the way the
// play update does (+ normalizedDelta.y x 0.3 per drag, clamped to [0, 1], then a clear).

#include "game/autoplay/DragController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "kit/views/ui/ScreenInputPoller.h"
#include "platform/input/InputModule.h"
#include "platform/ui/EventSystem.h"
#include "tests/support/PointerTest.h"

namespace {

using namespace platform;
using Corvix::Scripts::Views::Ui::ScreenInputPoller;

constexpr float kDt = 1.0f / 60.0f;
const Vector2 kScreen(810, 1755);  // the fixture's canvas, one unit per pixel

class DragControllerTest : public sgtest::PointerTest {
protected:
    DragControllerTest() : poller(AddFullArea(AddCanvas(), "PlayerInput").AddComponent<ScreenInputPoller>()) {
        poller.Initialize();
        auto owned = std::make_unique<QueuedPointerSource>();
        source = owned.get();
        scene().GetModule<InputModule>()->AddSource(std::move(owned));
    }

    // One frame: the game's side first (what the poller latched moves the motion time), then the
    // finger's side for the next frame. Returns the frame's drag in surface widths.
    float Step(DragController& finger, float target) {
        Frame(kDt);
        const float widths = poller.drag() ? poller.normalizedDelta().y : 0.0f;
        motionTime = std::clamp(motionTime + widths * 0.3f, 0.0f, 1.0f);
        poller.ClearInput();
        finger.Update(motionTime, target, kDt, kScreen, EventSystem::Current()->dragThresholdPixels());
        return widths;
    }

    ScreenInputPoller& poller;
    QueuedPointerSource* source = nullptr;
    float motionTime = 0;
};

// At 2 widths a second the motion time moves at most 0.6 a second: 0 to 1 takes 1.67 s before
// re-grips (a stroke has 0.7 of the 1755-pixel height, 1.5 widths, so a full sweep takes three)
// and the slow approach at the end; 2.5 s is the hand-made budget for the longest row.
TEST_F(DragControllerTest, ReachesTheTargetWithinTheSpeedLimitAndHoldsIt) {
    struct Row {
        const char* name;
        float start;
        float target;
        float withinSeconds;
    };
    const Row rows[] = {
        {"the whole motion upwards", 0.0f, 1.0f, 2.5f},
        {"most of it downwards", 0.8f, 0.1f, 2.0f},
        {"a short step", 0.40f, 0.45f, 0.6f},
        // Smaller than the drag threshold (10 px = 0.0037): the first move must still clear it.
        {"a nudge", 0.500f, 0.506f, 0.5f},
    };
    const float tolerance = DragController::Settings{}.tolerance;
    for (const Row& row : rows) {
        DragController finger(*source, DragController::Settings{});
        motionTime = row.start;
        float largest = 0;
        int reachedAt = -1;
        const int frames = static_cast<int>(std::ceil(row.withinSeconds / kDt));
        for (int f = 0; f < frames + 60; ++f) {
            largest = std::max(largest, std::fabs(Step(finger, row.target)));
            if (reachedAt < 0 && std::fabs(motionTime - row.target) <= tolerance + 0.004f)
                reachedAt = f;
        }
        EXPECT_LE(largest, 2.0f * kDt * 1.001f) << row.name << ": at most 2 widths a second";
        EXPECT_GE(reachedAt, 0) << row.name;
        EXPECT_LE(reachedAt, frames) << row.name;
        EXPECT_NEAR(motionTime, row.target, tolerance + 0.004f) << row.name << ": still there a second later";
        finger.Release();
        Frame(kDt);
        poller.ClearInput();
    }
}

TEST_F(DragControllerTest, FollowsATargetThatTurnsBackMidway) {
    DragController finger(*source, DragController::Settings{});
    motionTime = 0.2f;
    for (int f = 0; f < 30; ++f)
        Step(finger, 0.9f);
    const float turnedAt = motionTime;
    EXPECT_GT(turnedAt, 0.4f) << "half a second up at 0.6 a second";
    for (int f = 0; f < 90; ++f)
        Step(finger, 0.3f);
    EXPECT_NEAR(motionTime, 0.3f, 0.01f);
}

// A stroke has 0.7 of the screen's height, 1228.5 px = 1.52 widths = 0.455 of the motion, so the
// whole motion (3.33 widths) takes three presses; every event stays on the screen.
TEST_F(DragControllerTest, TheFingerGripsAgainBeforeItRunsOffTheScreen) {
    DragController finger(*source, DragController::Settings{});
    motionTime = 0;
    int presses = 0;
    bool onScreen = true;
    for (int f = 0; f < 200; ++f) {
        Step(finger, 1.0f);
        for (const PointerEvent& e : scene().GetModule<InputModule>()->frameEvents()) {
            presses += e.phase == PointerPhase::Down ? 1 : 0;
            onScreen = onScreen && e.position.x >= 0 && e.position.x <= kScreen.x && e.position.y >= 0 &&
                       e.position.y <= kScreen.y;
        }
    }
    EXPECT_NEAR(motionTime, 1.0f, 0.008f);
    EXPECT_EQ(presses, 3);
    EXPECT_TRUE(onScreen);
}

// The target turns round in the frame after the press: the finger, pressed at the end of the
// screen that suits the first direction, lifts and grips at the other end instead of stalling.
TEST_F(DragControllerTest, ATargetThatTurnsRightAfterThePressIsStillReached) {
    DragController finger(*source, DragController::Settings{});
    motionTime = 0.5f;
    Step(finger, 0.9f);
    ASSERT_TRUE(finger.isPressed());
    for (int f = 0; f < 60; ++f)
        Step(finger, 0.2f);
    EXPECT_NEAR(motionTime, 0.2f, 0.008f);
}

}  // namespace
