// The pacer in the engine's own frame loop: a finger slides at a steady speed through the input
// module and the event system, moving only when the pacer lets it, and a reader applies the
// latest drag once a physics step and then clears it, as the play update does. What the reader
// gets adds up to the finger's whole slide, and the slide to its speed times its time, at frame
// times from well below the 0.02 s step to well above it.

#include "game/autoplay/DragPacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "kit/views/ui/ScreenInputPoller.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "platform/input/InputModule.h"
#include "platform/input/QueuedPointerSource.h"
#include "tests/support/PointerTest.h"

namespace {

using namespace platform;
using Corvix::Scripts::Views::Ui::ScreenInputPoller;

constexpr float kScreenWidth = 810;  // the fixture's canvas, one unit per pixel
constexpr int kFinger = 9;

class PacedFinger final : public Behaviour {
public:
    QueuedPointerSource* source = nullptr;
    float pixelsPerSecond = 0;
    bool sliding = false;
    Vector2 position;
    float slidPixels = 0;

    void Update() override {
        pacer.Tick(DragPacer::Clock::Now());
        if (!sliding)
            return;
        if (!pacer.mayMove()) {
            pacer.Hold();
            return;
        }
        const float step = pixelsPerSecond * pacer.seconds();
        position.y += step;
        slidPixels += step;
        source->Push(PointerPhase::Move, position, kFinger);
        pacer.Moved(true);
    }

private:
    DragPacer pacer;
};

class StepReader final : public Behaviour {
public:
    ScreenInputPoller* poller = nullptr;
    float readWidths = 0;

    void FixedUpdate() override {
        if (poller->drag())
            readWidths += poller->normalizedDelta().y;
        poller->ClearInput();
    }
};

class DragPacerTest : public sgtest::PointerTest {
protected:
    DragPacerTest() : poller(AddFullArea(AddCanvas(), "PlayerInput").AddComponent<ScreenInputPoller>()) {
        poller.Initialize();
        auto owned = std::make_unique<QueuedPointerSource>();
        source = owned.get();
        scene().GetModule<InputModule>()->AddSource(std::move(owned));
        finger = &scene().CreateObject("Finger").AddComponent<PacedFinger>();
        finger->source = source;
        reader = &scene().CreateObject("Reader").AddComponent<StepReader>();
        reader->poller = &poller;
    }

    void RunFor(float seconds, float frameSeconds) {
        Frames(static_cast<int>(std::lround(seconds / frameSeconds)), frameSeconds);
    }

    ScreenInputPoller& poller;
    QueuedPointerSource* source = nullptr;
    PacedFinger* finger = nullptr;
    StepReader* reader = nullptr;
};

// 300 pixels a second for about a second (whole frames). When the finger stops, at most a step and
// a frame of its time is still held (never moved): its slide is short of 300 px a second by at
// most 300 x (0.02 + the frame time), and never longer. The last rows come two minutes into the
// clock, when its time and its step time (sums of floats) are more than a step apart.
TEST_F(DragPacerTest, EveryMoveReachesTheStepsAndTheFingerKeepsItsSpeedPerSecond) {
    ASSERT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    struct Row {
        float frameSeconds;
        float clockSeconds;  // the clock's time before the row, at least
    };
    const Row rows[] = {{0.003f, 0}, {0.005f, 0},       {0.0069444f, 0}, {0.008333f, 0},
                        {0.011f, 0}, {1.0f / 60.0f, 0}, {0.02f, 0},      {1.0f / 30.0f, 0},
                        {0.05f, 0},  {0.011f, 120},     {0.005f, 120},   {1.0f / 60.0f, 120}};
    float startY = 200;
    for (const Row& row : rows) {
        const float frameSeconds = row.frameSeconds;
        if (Time::time() < row.clockSeconds)
            RunFor(row.clockSeconds - Time::time(), frameSeconds);
        const std::string name =
            std::to_string(frameSeconds) + " s a frame at " + std::to_string(Time::time()) + " s";
        // Pressed and dragged past the threshold first, so that the slide is all drag.
        finger->position = Vector2(kScreenWidth * 0.5f, startY);
        source->Push(PointerPhase::Down, finger->position, kFinger);
        Frame(frameSeconds);
        finger->position.y += 30;
        source->Push(PointerPhase::Move, finger->position, kFinger);
        RunFor(0.1f, frameSeconds);
        ASSERT_TRUE(poller.dragging()) << name;
        reader->readWidths = 0;
        finger->slidPixels = 0;
        finger->pixelsPerSecond = 300;
        finger->sliding = true;
        const int frames = static_cast<int>(std::lround(1.0f / frameSeconds));
        Frames(frames, frameSeconds);
        const float slideSeconds = static_cast<float>(frames) * frameSeconds;
        finger->sliding = false;
        RunFor(0.1f, frameSeconds);  // the last move is read
        EXPECT_LE(finger->slidPixels, 300.0f * slideSeconds + 0.01f) << name;
        EXPECT_GE(finger->slidPixels, 300.0f * (slideSeconds - 0.02f - frameSeconds) - 0.01f) << name;
        EXPECT_NEAR(reader->readWidths * kScreenWidth, finger->slidPixels, 0.05f)
            << name << ": every move read";
        source->Push(PointerPhase::Up, finger->position, kFinger);
        RunFor(0.1f, frameSeconds);
        startY += 80;
    }
}

}  // namespace
