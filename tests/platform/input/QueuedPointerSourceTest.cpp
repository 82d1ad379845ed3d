// Events pushed by code reach the input module in the next frame, once each, in push order.

#include <gtest/gtest.h>

#include <memory>

#include "platform/input/InputModule.h"
#include "platform/input/QueuedPointerSource.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace platform;

// Drives a QueuedPointerSource through the input module of a running test engine. The fixture
// hands the source over to the module and keeps a plain pointer, through which the test pushes
// events. Frame() then moves them from the queue into frameEvents(), which holds one frame's
// events, while the pressed state lasts from the down to the up.
class QueuedPointerSourceTest : public sgtest::EngineTest {
protected:
    QueuedPointerSourceTest() {
        auto owned = std::make_unique<QueuedPointerSource>();
        // Taken before the move below, which leaves the unique_ptr empty; the pointer is good as
        // long as the module keeps the source.
        source = owned.get();
        input().AddSource(std::move(owned));
    }
    InputModule& input() { return *scene().GetModule<InputModule>(); }

    QueuedPointerSource* source = nullptr;
};

TEST_F(QueuedPointerSourceTest, PushedEventsArriveInTheNextFrameOnce) {
    source->Push(PointerPhase::Down, Vector2(100, 200), 7);
    source->Push(PointerPhase::Move, Vector2(100, 230), 7);
    EXPECT_TRUE(input().frameEvents().empty()) << "nothing before the next input phase";
    Frame();
    ASSERT_EQ(input().frameEvents().size(), 2u);
    EXPECT_EQ(input().frameEvents()[0].phase, PointerPhase::Down);
    EXPECT_EQ(input().frameEvents()[1].phase, PointerPhase::Move);
    EXPECT_EQ(input().frameEvents()[1].position, Vector2(100, 230));
    EXPECT_EQ(input().frameEvents()[1].pointerId, 7);
    EXPECT_TRUE(input().IsPressed(7));
    EXPECT_EQ(source->pendingCount(), 0u);

    Frame();
    EXPECT_TRUE(input().frameEvents().empty()) << "a delivered event is not delivered again";
    EXPECT_TRUE(input().IsPressed(7)) << "still held";

    source->Push(PointerPhase::Up, Vector2(100, 230), 7);
    Frame();
    ASSERT_EQ(input().frameEvents().size(), 1u);
    EXPECT_FALSE(input().IsPressed(7));
}

}  // namespace
