// The event queue fed by gestures through the event system: records in arrival order, their
// normalised deltas, the ray cast through the primary pointer, the clear, the debug marks.

#include <gtest/gtest.h>

#include "kit/views/ui/EventTypeExtension.h"
#include "kit/views/ui/ScreenInput.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "tests/support/PointerTest.h"
#include "tests/support/SetFields.h"

namespace {

using namespace platform;
using Corvix::Scripts::Views::Ui::EventTypeExtension;
using Corvix::Scripts::Views::Ui::ScreenInput;
using Type = ScreenInput::EventType;

// The input is left uninitialised, since one test checks that state. The others pass the camera to
// Initialize, and rays are cast through that camera.
class ScreenInputTest : public sgtest::PointerTest {
protected:
    // An element 400 x 800 at the bottom-left and, behind the screen's centre, a 2 m box 5 m in
    // front of a camera at the origin looking along +z.
    ScreenInputTest()
        : canvas(AddCanvas()),
          element(AddArea(canvas, "Input", 0, 0, 400, 800)),
          input(element.AddComponent<ScreenInput>()),
          camera(scene().CreateObject("Camera").AddComponent<Camera>()) {
        SceneObject& box = scene().CreateObject("Box");
        box.transform().position(Vector3(0, 0, 5));
        collider = &box.AddComponent<BoxCollider>();
        collider->size(Vector3(2, 2, 2));
    }

    // The event types in the queue, oldest first. Reading them takes nothing out, so a test can go
    // on to inspect the same records.
    std::vector<Type> Types() const {
        std::vector<Type> types;
        for (const auto& r : input.allInputsSincePrevManualUpdate())
            types.push_back(r->eventType);
        return types;
    }

    SceneObject& canvas;
    SceneObject& element;
    ScreenInput& input;
    Camera& camera;
    BoxCollider* collider = nullptr;
};

TEST_F(ScreenInputTest, EventsBeforeInitializeAreNotQueued) {
    Down({100, 100});
    Up({100, 100});
    Frame();
    EXPECT_FALSE(input.hasInput());
    // With an empty queue the call still returns a record, of type None, so the result can be read
    // without a null check.
    EXPECT_EQ(input.latestLevelInput()->eventType, Type::None);
}

TEST_F(ScreenInputTest, ATapInOneFrameLeavesThreeRecordsAndTheOldestIsTheLatestLevelInput) {
    input.Initialize(Ref<Camera>(&camera));
    // Both events are handed in before a single Frame, so press, release and click land in the
    // same interval, in that order.
    Down({100, 100});
    Up({100, 100});
    Frame();
    EXPECT_EQ(Types(), (std::vector<Type>{Type::PointerDown, Type::PointerUp, Type::PointerClick}));
    // The record returned is the front of the queue, here the press, although the click arrived
    // last.
    EXPECT_TRUE(input.latestLevelInput()->isPointerDown());
    EXPECT_EQ(input.allInputsSincePrevManualUpdate().size(), 3u);  // left in the queue
    EXPECT_TRUE(input.allInputsSincePrevManualUpdate()[1]->isPointerUp());
}

TEST_F(ScreenInputTest, DeltasAreHalvedFractionsOfTheElementsWidthAndHeight) {
    input.Initialize(Ref<Camera>(&camera));
    Down({100, 100});
    Frame();
    Move({200, 100});   // 100 px right on 400 units: 100 / 400 / 2
    Move({200, 200});   // 100 px up on 800 units: 100 / 800 / 2
    Move({200, 2000});  // 1800 px up: clamped
    Frame();
    // The first move produces two records, BeginDrag and Drag, so the three moves' drags sit at
    // indexes 2, 3 and 4.
    ASSERT_EQ(Types(),
              (std::vector<Type>{Type::PointerDown, Type::BeginDrag, Type::Drag, Type::Drag, Type::Drag}));
    const auto& q = input.allInputsSincePrevManualUpdate();
    EXPECT_EQ(q[2]->deltaFromPrevFrame, Vector2(100, 0));
    EXPECT_EQ(q[2]->normalizedDeltaFromPrevFrame, Vector2(0.125f, 0));
    EXPECT_EQ(q[3]->normalizedDeltaFromPrevFrame, Vector2(0, 0.0625f));
    // 1800 / 800 / 2 = 1.125, limited to 1.
    EXPECT_EQ(q[4]->normalizedDeltaFromPrevFrame, Vector2(0, 1));
    EXPECT_EQ(q[4]->position, Vector2(200, 2000));
    // The press point stays with the later records of the gesture, while position follows the
    // pointer.
    EXPECT_EQ(q[4]->clickedPosition, Vector2(100, 100));
}

TEST_F(ScreenInputTest, TheRayGoesThroughThePrimaryPointerNotTheEventsOwnPosition) {
    // The fixture's own element ends at x = 400 and would miss the press at 405, so this test
    // needs one that covers the whole screen.
    Ref<SceneObject> fullScreen(&AddFullArea(canvas, "FullScreen"));
    ScreenInput& full = fullScreen->AddComponent<ScreenInput>();
    full.Initialize(Ref<Camera>(&camera));
    Down({405, 877.5f}, 1);  // the screen's centre: the box
    Frame();
    Down({20, 20}, 2);  // a second finger in a corner, over nothing
    Frame();
    const auto& q = full.allInputsSincePrevManualUpdate();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_TRUE(q[0]->hit);
    EXPECT_EQ(q[0]->raycastHit.collider.get(), collider);
    EXPECT_NEAR(q[0]->raycastHit.point.z, 4.0f, 1e-3f);  // the box's near face
    EXPECT_TRUE(q[1]->hit) << "the second finger's record casts through the first finger";
    // The record keeps the second finger's own position even though its ray went through the first
    // finger, so position and raycastHit can describe different points.
    EXPECT_EQ(q[1]->position, Vector2(20, 20));
}

TEST_F(ScreenInputTest, WithNothingUnderThePointerTheHitRecordIsEmpty) {
    input.Initialize(Ref<Camera>(&camera));
    Down({20, 20});
    Frame();
    ASSERT_TRUE(input.hasInput());
    // Refers to a record that the queue still holds, so it stays valid as long as nothing clears
    // the input. On a miss the hit fields are at their defaults: no collider, zero vectors and
    // zero distance.
    const ScreenInput::Data& r = *input.latestLevelInput();
    EXPECT_FALSE(r.hit);
    EXPECT_FALSE(r.raycastHit.collider);
    EXPECT_EQ(r.raycastHit.point, Vector3());
    EXPECT_EQ(r.raycastHit.normal, Vector3());
    EXPECT_EQ(r.raycastHit.distance, 0.0f);
}

TEST_F(ScreenInputTest, TheClearEmptiesTheQueueButKeptRecordsStayValid) {
    input.Initialize(Ref<Camera>(&camera));
    Down({30, 40});
    Frame();
    // Taken before the clear: holding the DataRef keeps the record alive after the queue has let
    // go of it.
    ScreenInput::DataRef kept = input.latestLevelInput();
    input.ManualLateUpdateForClearInputs();
    EXPECT_FALSE(input.hasInput());
    const ScreenInput::DataRef empty = input.latestLevelInput();
    EXPECT_EQ(empty->eventType, Type::None);
    EXPECT_EQ(empty->position, Vector2());
    EXPECT_EQ(empty->clickedPosition, Vector2());
    EXPECT_EQ(empty->deltaFromPrevFrame, Vector2());
    EXPECT_FALSE(empty->hit);
    // The first empty record is still held here, so the second can't reuse its address and the
    // comparison really tells two objects apart.
    EXPECT_NE(input.latestLevelInput(), empty) << "a new empty record on every call";
    EXPECT_EQ(kept->position, Vector2(30, 40));
}

TEST_F(ScreenInputTest, DebugMarksShowOnlyWhenBothAreAssigned) {
    SceneObject& begin = AddArea(canvas, "BeginMark", 0, 0, 10, 10);
    SceneObject& drag = AddArea(canvas, "DragMark", 0, 0, 10, 10);
    // Only the begin mark is assigned, with debugging switched on, so the whole first gesture runs
    // with an incomplete pair.
    ASSERT_TRUE(
        sgtest::SetFields(input, R"({"_enabledDebugView": true, "_beginPositionMarkForDebug": {"ref": "b"}})",
                          {{"b", &begin}}));
    input.Initialize(Ref<Camera>(&camera));
    Down({100, 100});
    Frame();
    Move({100, 200});
    Frame();
    EXPECT_TRUE(begin.activeSelf()) << "one mark: left alone, never shown or hidden";
    EXPECT_EQ(begin.transform().position(), Vector3(0, 0, 0));  // where its layout put it
    // Ends the first gesture, so that the second part starts with a press of its own.
    Up({100, 200});
    Frame();

    ASSERT_TRUE(sgtest::SetFields(input, R"({"_dragPositionMarkForDebug": {"ref": "d"}})", {{"d", &drag}}));
    // Called again after the second mark is set: with the pair complete, Initialize hides both
    // marks until a gesture needs them.
    input.Initialize(Ref<Camera>(&camera));
    EXPECT_FALSE(begin.activeSelf());
    EXPECT_FALSE(drag.activeSelf());
    Down({100, 100});
    Frame();
    Move({100, 200});
    Frame();
    EXPECT_TRUE(begin.activeSelf());
    EXPECT_TRUE(drag.activeSelf());
    // The begin mark stays at the press point and the drag mark goes to where the pointer moved.
    // On this canvas a pixel is a unit, so the screen points serve directly as positions.
    EXPECT_EQ(begin.transform().position(), Vector3(100, 100, 0));
    EXPECT_EQ(drag.transform().position(), Vector3(100, 200, 0));
    Up({100, 200});
    Frame();
    // The release hides both marks again.
    EXPECT_FALSE(begin.activeSelf());
    EXPECT_FALSE(drag.activeSelf());
}

TEST(EventTypeExtension, EachPredicateIsTrueForItsOwnMemberOnly) {
    using P = bool (*)(Type);
    // The order matters: the predicate at index p has to be the one for the enum value p + 1.
    const P predicates[] = {EventTypeExtension::IsBeginDrag,   EventTypeExtension::IsDrag,
                            EventTypeExtension::IsEndDrag,     EventTypeExtension::IsPointerClick,
                            EventTypeExtension::IsPointerDown, EventTypeExtension::IsPointerUp};
    // Runs each of the seven values through the six predicates. Value 0 equals no p + 1, so all of
    // them must reject it; value 3, for example, is accepted only at index 2, IsEndDrag.
    for (int value = 0; value <= 6; ++value)
        for (int p = 0; p < 6; ++p)
            EXPECT_EQ(predicates[p](static_cast<Type>(value)), value == p + 1)
                << "value " << value << ", predicate " << p;
}

}  // namespace
