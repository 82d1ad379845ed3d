// Pointer gestures played through the input module and the event system into a canvas: which
// element receives which role, in which order, with which positions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/BaseRaycaster.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEventData.h"
#include "tests/support/PointerTest.h"

namespace {

using namespace platform;

// Takes every role and writes "role Name" (and the event data) into the test's list.
class Recorder final : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
public:
    // Holds copies, because the event data comes in by reference and later input can change it.
    struct Entry {
        std::string what;
        Vector2 position, delta, pressPosition;
    };
    // Add uses this without a check, so it must be set before the first event; Record in the
    // fixture does that.
    std::vector<Entry>* out = nullptr;

    void OnPointerDown(PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(PointerEventData& e) override { Add("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Add("beginDrag", e); }
    void OnDrag(PointerEventData& e) override { Add("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Add("endDrag", e); }

private:
    void Add(const char* role, const PointerEventData& e) {
        // Joins role and name into texts such as "down Pad", the form that the expected lists use.
        out->push_back({Str(role, " ", sceneObject().name()), e.position, e.delta, e.pressPosition});
    }
};

// A press-and-click element without drag handling (a button).
class ButtonLike final : public Component,
                         public IPointerDownHandler,
                         public IPointerUpHandler,
                         public IPointerClickHandler {
public:
    // A list separate from the Recorder's lets a test tell the button's roles from those of an
    // ancestor.
    std::vector<std::string>* out = nullptr;
    void OnPointerDown(PointerEventData&) override { out->push_back("down " + sceneObject().name()); }
    void OnPointerUp(PointerEventData&) override { out->push_back("up " + sceneObject().name()); }
    void OnPointerClick(PointerEventData&) override { out->push_back("click " + sceneObject().name()); }
};

// Watches every raycast: what eligibleForClick said each time. Never reports a hit.
class WatchingRaycaster final : public BaseRaycaster {
public:
    // Gets one entry per raycast, so its length also counts the raycasts. The result list is left
    // untouched, which keeps this raycaster from changing who is hit.
    std::vector<bool> eligible;
    void Raycast(const PointerEventData& e, std::vector<RaycastResult>&) override {
        eligible.push_back(e.eligibleForClick);
    }
};

class EventSystemTest : public sgtest::PointerTest {
protected:
    EventSystemTest() : canvas(AddCanvas()) {}

    Recorder& Record(SceneObject& o) {
        Recorder& r = o.AddComponent<Recorder>();
        // The recorders of a test share one list, so the order of roles across different elements
        // can be checked too.
        r.out = &entries;
        return r;
    }
    // Keeps just the role texts, for comparing a whole sequence at once; positions and deltas are
    // read from entries by index or through Find.
    std::vector<std::string> Seen() const {
        std::vector<std::string> roles;
        for (const auto& e : entries)
            roles.push_back(e.what);
        return roles;
    }
    // Gives the first match, or null if there is none. The pointer leads into the vector, so it
    // may dangle once another event is recorded.
    const Recorder::Entry* Find(const std::string& what) const {
        for (const auto& e : entries)
            if (e.what == what)
                return &e;
        return nullptr;
    }

    SceneObject& canvas;
    std::vector<Recorder::Entry> entries;
};

using Roles = std::vector<std::string>;

TEST_F(EventSystemTest, ATapPressesReleasesAndClicksTheElementUnderIt) {
    Record(AddFullArea(canvas, "Pad"));
    Down({400, 300});
    Frame();
    EXPECT_EQ(Seen(), (Roles{"down Pad"}));
    Up({400, 300});
    Frame();
    EXPECT_EQ(Seen(), (Roles{"down Pad", "up Pad", "click Pad"}));
    EXPECT_EQ(entries[0].pressPosition, Vector2(400, 300));
    EXPECT_EQ(entries[2].position, Vector2(400, 300));
}

TEST_F(EventSystemTest, ATapWithinOneFrameStillPressesReleasesAndClicks) {
    Record(AddFullArea(canvas, "Pad"));
    Down({10, 20});
    // Press and release fall into the same frame. Looking only at the pointer's state once per
    // frame would find it up and miss the tap.
    Up({10, 20});
    Frame();
    EXPECT_EQ(Seen(), (Roles{"down Pad", "up Pad", "click Pad"}));
}

TEST_F(EventSystemTest, AMovementBelowTheThresholdIsNoDragAndTheReleaseStillClicks) {
    // The threshold is 10 pixels from the press position: 9.9 is below it, 10 is at it.
    const struct {
        const char* name;
        Vector2 to;
        Roles expected;
    } rows[] = {
        {"9.9 px up", {400, 309.9f}, {"down Pad", "up Pad", "click Pad"}},
        {"6 px right, 8 px up (10 px)",
         {406, 308},
         {"down Pad", "beginDrag Pad", "drag Pad", "up Pad", "click Pad", "endDrag Pad"}},
        {"12 px left",
         {388, 300},
         {"down Pad", "beginDrag Pad", "drag Pad", "up Pad", "click Pad", "endDrag Pad"}},
    };
    SceneObject& pad = AddFullArea(canvas, "Pad");
    Record(pad);
    // The distance counts both axes together: 6 right and 8 up is sqrt(36 + 64) = 10, which begins
    // a drag although neither axis reaches 10. A drag that ends on the same element still clicks,
    // between "up" and "endDrag", and a release where the pointer already is adds no further drag.
    for (const auto& row : rows) {
        entries.clear();
        Down({400, 300});
        Frame();
        Move(row.to);
        Frame();
        Up(row.to);
        Frame();
        EXPECT_EQ(Seen(), row.expected) << row.name;
    }
}

TEST_F(EventSystemTest, ADragReportsEachMovementWithItsOwnDeltaAndThePressPosition) {
    Record(AddFullArea(canvas, "Pad"));
    Down({400, 300});
    Frame();
    Move({400, 305});  // under the threshold: no role, but the pointer has moved
    Frame();
    EXPECT_EQ(Seen(), (Roles{"down Pad"}));
    // Two movements in one frame stay two drags instead of being merged. The first is 20 pixels
    // from the press, so it also begins the drag, at its own position.
    Move({400, 320});
    Move({410, 350});
    Frame();
    ASSERT_EQ(Seen(), (Roles{"down Pad", "beginDrag Pad", "drag Pad", "drag Pad"}));
    EXPECT_EQ(entries[1].position, Vector2(400, 320));
    EXPECT_EQ(entries[2].delta, Vector2(0, 15));  // since the event at 305, not since the press
    // From (400, 320) to (410, 350), the previous movement in the same frame, while the press
    // position stays where the gesture started.
    EXPECT_EQ(entries[3].delta, Vector2(10, 30));
    EXPECT_EQ(entries[3].pressPosition, Vector2(400, 300));
    // The release's own movement is a last drag before the release.
    Up({410, 360});
    Frame();
    EXPECT_EQ(Seen(), (Roles{"down Pad", "beginDrag Pad", "drag Pad", "drag Pad", "drag Pad", "up Pad",
                             "click Pad", "endDrag Pad"}));
    // The pointer went from (410, 350) to (410, 360) with the release itself, so this drag must
    // come before "up" or the last 10 pixels would be lost.
    EXPECT_EQ(entries[4].delta, Vector2(0, 10));
    EXPECT_EQ(entries[7].position, Vector2(410, 360));
}

TEST_F(EventSystemTest, APressHeldOverFramesIsRaycastEveryFrameAndClicksOnceOnRelease) {
    Record(AddFullArea(canvas, "Pad"));
    WatchingRaycaster& watcher = canvas.AddComponent<WatchingRaycaster>();
    Down({100, 100});
    Frames(5);
    Up({100, 100});
    Frame();
    Frames(3);  // nothing down: no raycasts
    Down({100, 100});
    Frame();
    // Holding still for several frames adds no roles, and the second press begins a new gesture
    // with a new "down".
    EXPECT_EQ(Seen(), (Roles{"down Pad", "up Pad", "click Pad", "down Pad"}));
    // The press frame sees the state before the press; four held frames; the release frame
    // still sees the press; the next press starts again from "not eligible".
    EXPECT_EQ(watcher.eligible, (std::vector<bool>{false, true, true, true, true, true, false}));
}

TEST_F(EventSystemTest, TwoFingersDragTwoElementsEachWithItsOwnGesture) {
    Record(AddArea(canvas, "Left", 0, 0, 405, 1755));
    Record(AddArea(canvas, "Right", 405, 0, 810, 1755));
    // The last argument is the pointer's id, which keeps the two gestures apart even when their
    // events share a frame.
    Down({100, 500}, 1);
    Down({700, 500}, 2);
    Frame();
    Move({100, 540}, 1);
    Move({700, 460}, 2);
    Frame();
    Up({100, 540}, 1);
    Frame();
    // The release of pointer 1 ends only the gesture on Left; Right gets no "up" because its
    // pointer is still down.
    EXPECT_EQ(Seen(), (Roles{"down Left", "down Right", "beginDrag Left", "drag Left", "beginDrag Right",
                             "drag Right", "up Left", "click Left", "endDrag Left"}));
    EXPECT_EQ(Find("drag Left")->delta, Vector2(0, 40));
    EXPECT_EQ(Find("drag Right")->delta, Vector2(0, -40));
    // Pointer 2 is still held, so its data exists and is marked as dragging, while the data of
    // pointer 1 is gone after its release.
    ASSERT_NE(EventSystem::Current()->FindPointer(2), nullptr);
    EXPECT_TRUE(EventSystem::Current()->FindPointer(2)->dragging);
    EXPECT_EQ(EventSystem::Current()->FindPointer(1), nullptr);
}

TEST_F(EventSystemTest, APressDraggedOffTheScreenEndsItsDragThereWithoutAClick) {
    Record(AddFullArea(canvas, "Pad"));
    Down({400, 300});
    Frame();
    Move({400, 100});
    Frame();
    Move({400, -200});  // below the bottom edge
    Frame();
    Up({400, -200});
    Frame();
    // Off the screen the release is over no element, so there is no click, but "up" and "endDrag"
    // still go to the element that took the press.
    EXPECT_EQ(Seen(), (Roles{"down Pad", "beginDrag Pad", "drag Pad", "drag Pad", "up Pad", "endDrag Pad"}));
    EXPECT_EQ(entries.back().position, Vector2(400, -200));
    // The full way from y = 100 to y = -200; the movement is not cut off at the screen's edge.
    EXPECT_EQ(entries[3].delta, Vector2(0, -300));
}

TEST_F(EventSystemTest, RolesGoToTheNearestAncestorThatTakesThemAndToTheFrontMostElement) {
    SceneObject& panel = AddFullArea(canvas, "Panel");
    Record(panel);
    AddArea(panel, "Label", 0, 0, 200, 200);  // catches the raycast, handles nothing
    Record(AddArea(canvas, "Back", 300, 0, 600, 200));
    // Back and Front overlap from x = 400 to 600, so the tap at x = 500 below is over both and has
    // to go to Front alone.
    Record(AddArea(canvas, "Front", 400, 0, 700, 200));  // drawn after Back: on top of it
    Down({50, 50});
    Up({50, 50});
    // Another pointer id than the first tap's, as both taps are played within one frame.
    Down({500, 50}, 1);
    Up({500, 50}, 1);
    Frame();
    EXPECT_EQ(Seen(),
              (Roles{"down Panel", "up Panel", "click Panel", "down Front", "up Front", "click Front"}));
}

TEST_F(EventSystemTest, ADragTakenByAnAncestorReleasesThePressedButtonAndRulesOutItsClick) {
    std::vector<std::string> button;
    SceneObject& list = AddFullArea(canvas, "List");
    Record(list);
    SceneObject& item = AddArea(list, "Item", 0, 0, 400, 400);
    // Takes the press roles but no drag roles, so a drag that starts on it has to look further up
    // and finds List.
    item.AddComponent<ButtonLike>().out = &button;
    Down({100, 100});
    Frame();
    // 50 pixels are well past the threshold of 10, so the drag begins here.
    Move({100, 150});
    Frame();
    Up({100, 150});
    Frame();
    // A single "up" covers both the drag being taken over and the later release; no click follows,
    // although the pointer comes up over the item.
    EXPECT_EQ(button, (std::vector<std::string>{"down Item", "up Item"}));
    // List gets only the drag roles: the press had already gone to Item, so there is no "down",
    // "up" or "click" for it.
    EXPECT_EQ(Seen(), (Roles{"beginDrag List", "drag List", "endDrag List"}));
}

TEST_F(EventSystemTest, DisabledHandlersAndInactiveElementsTakeNothing) {
    SceneObject& pad = AddFullArea(canvas, "Pad");
    // A disabled recorder on an active element; Hidden below is the reverse, an enabled recorder
    // on an inactive element. The tap at (50, 50) lies within both areas.
    Record(pad).enabled(false);
    SceneObject& hidden = AddArea(canvas, "Hidden", 0, 0, 100, 100);
    Record(hidden);
    hidden.SetActive(false);
    Down({50, 50});
    Up({50, 50});
    Frame();
    EXPECT_TRUE(entries.empty()) << Seen().size();
}

TEST_F(EventSystemTest, ACanvasSortedLaterLiesOnTopAndAGroupThatDoesNotBlockLetsThePointerThrough) {
    SceneObject& overlay = AddCanvas("Overlay");
    // The higher order lies on top, so with 5 against 1 the tap goes to Popup although Game fills
    // the same area.
    overlay.GetComponent<Canvas>()->sortingOrder(5);
    canvas.GetComponent<Canvas>()->sortingOrder(1);
    Record(AddFullArea(canvas, "Game"));
    SceneObject& popup = AddFullArea(overlay, "Popup");
    Record(popup);
    Down({50, 50});
    Up({50, 50});
    Frame();
    EXPECT_EQ(Seen(), (Roles{"down Popup", "up Popup", "click Popup"}));
    entries.clear();
    // Popup still lies on top, but with its group not blocking raycasts the second tap passes
    // through it and reaches Game.
    popup.AddComponent<CanvasGroup>().blocksRaycasts(false);
    Down({50, 50});
    Up({50, 50});
    Frame();
    EXPECT_EQ(Seen(), (Roles{"down Game", "up Game", "click Game"}));
}

TEST_F(EventSystemTest, APressOfAPointerThatIsAlreadyDownEndsTheOldGestureWhereItWas) {
    // A source that lost a release: the old gesture is released at its last position first.
    Record(AddFullArea(canvas, "Pad"));
    Down({100, 100});
    Frame();
    Move({100, 200});
    Frame();
    // The same pointer goes down again with no Up in between. The old gesture must be closed
    // completely before the new "down" is delivered.
    Down({300, 300});
    Frame();
    EXPECT_EQ(Seen(), (Roles{"down Pad", "beginDrag Pad", "drag Pad", "up Pad", "click Pad", "endDrag Pad",
                             "down Pad"}));
    // Entry 3 is the "up" of the old gesture. It happens at the last known position, not at (300,
    // 300) where the new press lands, and since that is still on Pad, a click follows.
    EXPECT_EQ(entries[3].position, Vector2(100, 200));
    EXPECT_EQ(entries[6].pressPosition, Vector2(300, 300));
}

}  // namespace
