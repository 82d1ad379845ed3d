// What a RaycastTarget2D catches, seen through the event system of a one-unit-per-pixel canvas:
// its whole rectangle without a collider, the collider's shape with one; and it draws nothing.

#include <gtest/gtest.h>

#include "kit/views/ui/RaycastTarget2D.h"
#include "kit/views/ui/ScreenInputPoller.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/PointerTest.h"
#include "tests/support/SetFields.h"

namespace {

using namespace platform;
using Corvix::Scripts::Views::Ui::RaycastTarget2D;
using Corvix::Scripts::Views::Ui::ScreenInputPoller;

// The target and the poller share one element, so the poller sees a press only where the target
// lets the pointer hit that element.
class RaycastTarget2DTest : public sgtest::PointerTest {
protected:
    // A 200 x 200 element centred on (400, 400): x and y from 300 to 500.
    RaycastTarget2DTest()
        : canvas(AddCanvas()), element(scene().CreateObjectWith<RectTransform>("Target", &canvas)) {
        static_cast<RectTransform&>(element.transform())
            .SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200}, {400, 400});
        target = &element.AddComponent<RaycastTarget2D>();
        poller = &element.AddComponent<ScreenInputPoller>();
        // The poller ignores events until this call, so without it each probe would read as a
        // miss.
        poller->Initialize();
    }
    // Tells whether a press at p reaches the element. The clear comes first because pointerDown
    // stays latched from an earlier hit, and the release comes last so that the next probe begins
    // with a fresh press.
    bool Pressed(Vector2 p) {
        poller->ClearInput();
        Down(p);
        Frame();
        const bool hit = poller->pointerDown();
        Up(p);
        Frame();
        return hit;
    }

    SceneObject& canvas;
    SceneObject& element;
    RaycastTarget2D* target = nullptr;
    ScreenInputPoller* poller = nullptr;
};

// A screen point and whether each shape should catch it. For example, (400, 310) lies 90 from the
// centre: inside the square, whose edge is at 300, but outside the circle of radius 80. (400, 330)
// is 70 away and inside both.
struct Probe {
    Vector2 point;
    bool rectangle, circle;
};
// The circle: radius 80 around the centre. (490, 490) is in the square's corner, outside it.
const Probe kProbes[] = {
    {{400, 400}, true, true},   {{470, 400}, true, true},   {{490, 490}, true, false},
    {{310, 310}, true, false},  {{400, 330}, true, true},   {{400, 310}, true, false},
    {{520, 400}, false, false}, {{250, 250}, false, false},
};

TEST_F(RaycastTarget2DTest, WithoutAColliderTheWholeRectangleCatchesPointers) {
    for (const Probe& p : kProbes)
        EXPECT_EQ(Pressed(p.point), p.rectangle) << p.point;
}

TEST_F(RaycastTarget2DTest, WithACircleColliderOnlyItsShapeCatchesPointers) {
    element.AddComponent<CircleCollider2D>().radius(80);
    // The key "t" is looked up in the map and gives the element itself, whose circle then becomes
    // the target's shape.
    ASSERT_TRUE(sgtest::SetFields(*target, R"({"_collider2D": {"ref": "t"}})", {{"t", &element}}));
    for (const Probe& p : kProbes)
        EXPECT_EQ(Pressed(p.point), p.circle) << p.point;
}

TEST_F(RaycastTarget2DTest, AColliderMayReachPastTheRectangleAndADestroyedOneGivesItBack) {
    SceneObject& shape = scene().CreateObjectWith<RectTransform>("Shape", &element);
    BoxCollider2D& box = shape.AddComponent<BoxCollider2D>();
    // The two points tell the shapes apart: (590, 400) is in the box but past the rectangle's edge
    // at 500, and (400, 450) is in the rectangle but above the box's top at 420.
    box.size({400, 40});  // 200 to 600 across, 380 to 420 up
    ASSERT_TRUE(sgtest::SetFields(*target, R"({"_collider2D": {"ref": "s"}})", {{"s", &shape}}));
    EXPECT_TRUE(Pressed({590, 400}));
    EXPECT_FALSE(Pressed({400, 450}));
    // The target's field still refers to the box after this. A destroyed collider has to count as
    // none, or the element could no longer be hit anywhere.
    DestroyImmediate(box);
    EXPECT_TRUE(Pressed({400, 450})) << "back to the rectangle";
    EXPECT_FALSE(Pressed({590, 400}));
}

TEST_F(RaycastTarget2DTest, WithAnEventCameraTheScreenPointIsSeenThroughIt) {
    // An orthographic camera 10 units high looking down +z from the origin: screen pixel
    // (405, 877.5) is world (0, 0); 1755 pixels span 10 units.
    SceneObject& camObject = scene().CreateObject("Event Camera");
    // Ten units back along z, which puts the shape at z = 0 in front of the camera.
    camObject.transform().position({0, 0, -10});
    Camera& camera = camObject.AddComponent<Camera>();
    camera.orthographic(true);
    // This is half the view height, so one unit covers 1755 / 10 = 175.5 pixels: 170 pixels make
    // 0.97 units, inside the radius of 1, and 185 make 1.05, outside it.
    camera.orthographicSize(5);
    SceneObject& shape = scene().CreateObject("World Shape");
    shape.AddComponent<CircleCollider2D>().radius(1);
    ASSERT_TRUE(sgtest::SetFields(*target, R"({"_collider2D": {"ref": "s"}})", {{"s", &shape}}));
    // Raycast is called directly here because the camera is its argument; the other tests reach it
    // through pointer events.
    EXPECT_TRUE(target->Raycast({405, 877.5f}, &camera));
    EXPECT_TRUE(target->Raycast({405 + 170, 877.5f}, &camera)) << "0.97 units right";
    EXPECT_FALSE(target->Raycast({405 + 185, 877.5f}, &camera)) << "1.05 units right";
    EXPECT_FALSE(target->Raycast({405, 877.5f}, nullptr)) << "without a camera a pixel is a unit";
}

TEST_F(RaycastTarget2DTest, ItDrawsNothingAndNeverAsksForARebuild) {
    // Lets the canvas finish the building caused by the setup, so that the count taken next moves
    // only if the calls below cause a rebuild.
    Frames(2);
    const int rebuilds = canvas.GetComponent<Canvas>()->rebuildCount();
    target->color(Color(1, 0, 0, 1));
    target->SetVerticesDirty();
    target->SetMaterialDirty();
    Frames(2);
    EXPECT_EQ(canvas.GetComponent<Canvas>()->rebuildCount(), rebuilds);
    EXPECT_EQ(canvas.GetComponent<Canvas>()->batchCount(), 0) << "no quads from the target";
}

}  // namespace
