// The poller fed by real gestures through the event system: what each interval between two
// clears latches, and how movements are normalised by the element's rectangle.

#include <gtest/gtest.h>

#include "kit/views/ui/ScreenInputPoller.h"
#include "tests/support/PointerTest.h"

namespace {

using namespace platform;
using Corvix::Scripts::Views::Ui::ScreenInputPoller;
using Base = ScreenInputPoller::NormalizeBase;

// The poller is left uninitialised, so each test picks its own base and one test can check the
// state before Initialize.
class ScreenInputPollerTest : public sgtest::PointerTest {
protected:
    // An element 400 units wide and 800 high at the bottom-left of a one-unit-per-pixel canvas.
    ScreenInputPollerTest()
        : canvas(AddCanvas()),
          poller(AddArea(canvas, "PlayerInput", 0, 0, 400, 800).AddComponent<ScreenInputPoller>()) {}

    SceneObject& canvas;
    ScreenInputPoller& poller;
};

// The rows fill this by position, seven flags and then four vectors, so reordering the members
// would silently change what the rows mean.
struct Expected {
    bool beginDrag, drag, endDrag, dragging, pointerClick, pointerDown, pointerUp;
    Vector2 normalizedDelta, dragVector, normalizedDragVector, screenPosition;
};

// Compares the whole visible state. The checks don't stop at the first mismatch, and each failure
// carries the row's name.
void ExpectState(const ScreenInputPoller& p, const Expected& e, const char* row) {
    EXPECT_EQ(p.beginDrag(), e.beginDrag) << row;
    EXPECT_EQ(p.drag(), e.drag) << row;
    EXPECT_EQ(p.endDrag(), e.endDrag) << row;
    EXPECT_EQ(p.dragging(), e.dragging) << row;
    EXPECT_EQ(p.pointerClick(), e.pointerClick) << row;
    EXPECT_EQ(p.pointerDown(), e.pointerDown) << row;
    EXPECT_EQ(p.pointerUp(), e.pointerUp) << row;
    EXPECT_EQ(p.normalizedDelta(), e.normalizedDelta) << row;
    EXPECT_EQ(p.dragVector(), e.dragVector) << row;
    EXPECT_EQ(p.normalizedDragVector(), e.normalizedDragVector) << row;
    EXPECT_EQ(p.screenPosition(), e.screenPosition) << row;
}

// The rows form one continuous gesture on one poller: each starts from the pointer state the
// previous row left, so they can't be reordered or run alone.
TEST_F(ScreenInputPollerTest, EachIntervalBetweenClearsLatchesItsOwnEvents) {
    poller.Initialize();  // ScreenWidth: both axes divided by the width, 400
    struct Row {
        const char* name;
        // A plain function pointer, which lambdas without captures convert to; that is why the
        // fixture is passed in as a parameter.
        void (*gesture)(ScreenInputPollerTest&);
        Expected expected;
    };
    const Row rows[] = {
        {"press",
         [](ScreenInputPollerTest& t) {
             t.Down({200, 100});
         },
         {false, false, false, false, false, true, false, {0, 0}, {0, 0}, {0, 0}, {200, 100}}},
        {"first movement: begin drag and drag",
         [](ScreenInputPollerTest& t) {
             // The move from (200, 100) is (40, 100) pixels. Divided by the width of 400 it gives
             // (0.1, 0.25), and since this is the first movement the drag vector is the same.
             t.Move({240, 200});
         },
         {true, true, false, true, false, false, false, {0.1f, 0.25f}, {40, 100}, {0.1f, 0.25f}, {240, 200}}},
        {"no event: still dragging, nothing moved",
         [](ScreenInputPollerTest&) {},
         {false, false, false, true, false, false, false, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"two movements: the second one's delta, not the sum",
         [](ScreenInputPollerTest& t) {
             // The delta covers only the last move: 20 / 400 = 0.05 up. The drag vector runs from
             // the press at (200, 100) to (240, 260), which is (40, 160), or (0.1, 0.4) when
             // divided by 400.
             t.Move({240, 240});
             t.Move({240, 260});
         },
         {false, true, false, true, false, false, false, {0, 0.05f}, {40, 160}, {0.1f, 0.4f}, {240, 260}}},
        {"release: up, click, end drag; the normalised drag vector is not rewritten",
         [](ScreenInputPollerTest& t) {
             // Released where the last move ended, so the delta is zero. The drag vector is filled
             // in again from the press point, while the normalised one keeps the zero left by the
             // clear.
             t.Up({240, 260});
         },
         {false, false, true, false, true, false, true, {0, 0}, {40, 160}, {0, 0}, {240, 260}}},
        {"after the release",
         [](ScreenInputPollerTest&) {},
         {false, false, false, false, false, false, false, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    };
    for (const Row& row : rows) {
        row.gesture(*this);
        Frame();
        ExpectState(poller, row.expected, row.name);
        // Ends the interval. The clear empties the event flags and vectors but leaves dragging
        // alone, which falls only with the release.
        poller.ClearInput();
    }
}

TEST_F(ScreenInputPollerTest, TheBaseChoosesTheDivisorOfEachAxis) {
    // A movement of (40, 100) pixels on the 400 x 800 element.
    const struct {
        const char* name;
        // Width divides both axes by 400, height divides both by 800, and size divides x by 400
        // and y by 800. So x is 40 / 400 = 0.1 or 40 / 800 = 0.05, and y is 100 / 400 = 0.25 or
        // 100 / 800 = 0.125.
        Base base;
        Vector2 expected;
    } rows[] = {
        {"ScreenWidth", Base::ScreenWidth, {0.1f, 0.25f}},
        {"ScreenHeight", Base::ScreenHeight, {0.05f, 0.125f}},
        {"ScreenSize", Base::ScreenSize, {0.1f, 0.125f}},
        {"an unknown value acts as ScreenWidth", static_cast<Base>(7), {0.1f, 0.25f}},
    };
    for (const auto& row : rows) {
        // Initialize may be called again on a poller already in use; the new base applies from the
        // next event on.
        poller.Initialize(row.base);
        Down({200, 100});
        Frame();
        Move({240, 200});
        Frame();
        EXPECT_EQ(poller.normalizedDelta(), row.expected) << row.name;
        EXPECT_EQ(poller.normalizedDragVector(), row.expected) << row.name;
        // Without the release the next row's press would come while the pointer is still down. The
        // clear then drops what this row latched.
        Up({240, 200});
        Frame();
        poller.ClearInput();
    }
}

TEST_F(ScreenInputPollerTest, AMovementLargerThanTheBaseIsClamped) {
    poller.Initialize(Base::ScreenWidth);
    Down({100, 50});
    Frame();
    Move({100, 650});  // 600 pixels up: 1.5 widths
    Frame();
    EXPECT_EQ(poller.normalizedDelta(), Vector2(0, 1));
    // Only the normalised value is limited to 1; the drag vector keeps the full 600 pixels.
    EXPECT_EQ(poller.dragVector(), Vector2(0, 600));
    Move({-500, 650});  // 600 pixels left, off the screen
    Frame();
    // The limit works in both directions and keeps the sign: -600 / 400 = -1.5 becomes -1.
    EXPECT_EQ(poller.normalizedDelta(), Vector2(-1, 0));
}

TEST_F(ScreenInputPollerTest, ATapInOneIntervalLeavesPressReleaseAndClickWithTheLastPosition) {
    poller.Initialize();
    Down({30, 40});
    Frame();
    Up({32, 44});  // under the drag threshold: a tap
    Frame();
    // Two frames have passed but no clear, so the press is still latched beside the release and
    // the click. An interval is bounded by clears, not by frames.
    EXPECT_TRUE(poller.pointerDown());
    EXPECT_TRUE(poller.pointerUp());
    EXPECT_TRUE(poller.pointerClick());
    EXPECT_FALSE(poller.beginDrag());
    EXPECT_EQ(poller.screenPosition(), Vector2(32, 44));
}

TEST_F(ScreenInputPollerTest, IsInertUntilInitializeAndAClearOnAFreshPollerIsHarmless) {
    poller.ClearInput();
    ExpectState(poller, {false, false, false, false, false, false, false, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
                "fresh");
    // The same kind of press and move latches flags in the tests above; here it must leave no
    // trace.
    Down({200, 100});
    Frame();
    Move({200, 300});
    Frame();
    ExpectState(poller, {false, false, false, false, false, false, false, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
                "before Initialize");
    EXPECT_EQ(poller.rect(), Rect());
}

TEST_F(ScreenInputPollerTest, TheRectangleIsReadAfreshOnEveryEvent) {
    poller.Initialize();
    EXPECT_EQ(poller.rect(), Rect(0, 0, 400, 800));  // pivot at the bottom-left
    Down({100, 100});
    Frame();
    // Halves the width between the press and the move. The 50 pixels then give 50 / 200 = 0.25; a
    // rectangle remembered from the press would give 50 / 400 = 0.125.
    dynamic_cast<RectTransform&>(poller.transform()).sizeDelta(Vector2(200, 800));
    Move({100, 150});
    Frame();
    EXPECT_EQ(poller.normalizedDelta(), Vector2(0, 0.25f));
}

}  // namespace
