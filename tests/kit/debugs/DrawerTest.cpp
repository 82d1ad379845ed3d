/*
 * Checks the scene objects that Drawer and LineDrawer create for paths, lines, dots and circles.
 * Paths produce a root container with one child per segment, and the fixture finds those
 * containers and reads the segments back from their line renderers. The LineDrawer tests cover its
 * reuse of a single object between calls and what it does after that object has been destroyed.
 */
#include "kit/debugs/Drawer.h"

#include <gtest/gtest.h>

#include "kit/debugs/LineDrawer.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace platform;
using Corvix::Scripts::Presentations::Drawer;
using Corvix::Scripts::Presentations::LineDrawer;

class DrawerTest : public sgtest::EngineTest {
protected:
    // The root objects that DrawPath / DrawLoopPath made as containers.
    std::vector<SceneObject*> Containers() {
        std::vector<SceneObject*> out;
        // Containers are recognised by name alone, so a test that adds another root called "New
        // Object" would have it counted too.
        for (auto& r : engine.scene().roots())
            if (r->name() == "New Object")
                out.push_back(r.get());
        return out;
    }
    // Returns the end points of each child line in child order. A child without exactly two
    // positions is left out, so callers check the size before they index.
    static std::vector<std::pair<Vector3, Vector3>> Segments(const SceneObject& container) {
        std::vector<std::pair<Vector3, Vector3>> out;
        for (auto& child : container.children()) {
            EXPECT_EQ(child->name(), "LineObj");
            Ref<LineRenderer> lr = child->GetComponent<LineRenderer>();
            // The fatal ASSERT macros need a function returning void, so this one records the
            // failure and the condition below guards the pointer.
            EXPECT_TRUE(lr);
            if (lr && lr->positionCount() == 2)
                out.emplace_back(lr->GetPosition(0), lr->GetPosition(1));
        }
        return out;
    }
};

TEST_F(DrawerTest, LoopPathOfThreePointsDrawsAClosedTriangle) {
    // Three points give the segments 0-1, 1-2 and 2-0. The path is given in two dimensions and
    // drawn at z = 0.
    Drawer().DrawLoopPath({{0, 0}, {1, 0}, {0, 2}}, Color::red(), 0.1f);
    auto containers = Containers();
    ASSERT_EQ(containers.size(), 1u);
    auto seg = Segments(*containers[0]);
    ASSERT_EQ(seg.size(), 3u);
    EXPECT_EQ(seg[0].first, Vector3(0, 0, 0));
    EXPECT_EQ(seg[0].second, Vector3(1, 0, 0));
    EXPECT_EQ(seg[1].second, Vector3(0, 2, 0));
    EXPECT_EQ(seg[2].first, Vector3(0, 2, 0)) << "the closing segment runs from the last point";
    EXPECT_EQ(seg[2].second, Vector3(0, 0, 0));
}

TEST_F(DrawerTest, LoopPathOfTwoPointsLeavesOneEmptyContainer) {
    Drawer().DrawLoopPath({{0, 0}, {1, 0}}, Color::red(), 0.1f);
    auto containers = Containers();
    ASSERT_EQ(containers.size(), 1u);
    // Two points cannot enclose anything, so no segment is drawn, yet the container is still made.
    EXPECT_TRUE(containers[0]->children().empty());
    // A segment created but never attached to the container would show up as a second root.
    EXPECT_EQ(engine.scene().roots().size(), 1u) << "no stray segment objects";
}

TEST_F(DrawerTest, OpenPathOfThreePointsDrawsTwoSegments) {
    // An open path has one segment fewer than it has points, here 0-1 and 1-2.
    Drawer().DrawPath({{0, 0}, {1, 0}, {1, 1}}, Color::green(), 0.3f);
    auto containers = Containers();
    ASSERT_EQ(containers.size(), 1u);
    auto seg = Segments(*containers[0]);
    ASSERT_EQ(seg.size(), 2u);
    EXPECT_EQ(seg[1].first, Vector3(1, 0, 0));
    EXPECT_EQ(seg[1].second, Vector3(1, 1, 0));
    Ref<LineRenderer> lr = containers[0]->children()[0]->GetComponent<LineRenderer>();
    EXPECT_FLOAT_EQ(lr->startWidth(), 0.3f);
    EXPECT_EQ(lr->startColor(), Color::green());
    EXPECT_EQ(lr->sharedMaterial()->shader()->name(), "Hidden/Internal-Colored");
}

TEST_F(DrawerTest, LineGoesUnderTheParentKeepingItsWorldPlace) {
    Ref<SceneObject> parent = SceneObject::Create("Parent");
    // The offset tells the two ways of attaching apart: a line that kept its local position would
    // end up at x = 5 in the world instead of 0.
    parent->transform().position({5, 0, 0});
    Ref<SceneObject> line = Drawer(&parent->transform()).DrawLine({0, 0, 0}, {1, 1, 1}, Color::blue(), 0.2f);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->transform().parent(), &parent->transform());
    EXPECT_EQ(line->transform().position(), Vector3(0, 0, 0));
}

TEST_F(DrawerTest, DotIsAUnitSphereWithItsOwnColouredMaterial) {
    Ref<SceneObject> dot = Drawer().DrawDot({1, 2, 3}, Color(0.2f, 0.4f, 0.6f, 1));
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(dot->transform().localScale(), Vector3(1, 1, 1));
    Ref<MeshRenderer> r = dot->GetComponent<MeshRenderer>();
    ASSERT_TRUE(r);
    // The dot must own its material, or colouring it would recolour everything that shares the
    // same one.
    EXPECT_TRUE(r->hasInstanceMaterial());
    EXPECT_EQ(r->sharedMaterial()->color(), Color(0.2f, 0.4f, 0.6f, 1));
    Bounds b = r->bounds();
    // The unit is the diameter: the bounds measure 1 across, so the radius is 0.5.
    EXPECT_NEAR(b.size().x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 1.0f, 1e-4f);
}

TEST_F(DrawerTest, CircleOfRadiusOneStartsAtPlusZAndTurnsTowardsPlusX) {
    LineDrawer drawer(0.1f, nullptr);
    Ref<SceneObject> obj = drawer.DrawCircle({0, 0, 0}, 1, Color::white());
    Ref<LineRenderer> lr = obj->GetComponent<LineRenderer>();
    // 36 points are 10 degrees apart, so point 9 lies at 90 degrees, where x = sin 90 = 1 and z =
    // cos 90 = 0. The loop flag closes the ring, so the first point is not repeated at the end.
    ASSERT_EQ(lr->positionCount(), 36);
    EXPECT_TRUE(lr->loop());
    Vector3 p0 = lr->GetPosition(0), p9 = lr->GetPosition(9);
    EXPECT_NEAR(p0.x, 0, 1e-5f);
    EXPECT_NEAR(p0.z, 1, 1e-5f);
    EXPECT_NEAR(p9.x, 1, 1e-4f);
    EXPECT_NEAR(p9.y, 0, 1e-5f);
    EXPECT_NEAR(p9.z, 0, 1e-4f);
}

TEST_F(DrawerTest, LineDrawerWhoseObjectWasDestroyedMakesAFreshOne) {
    Ref<SceneObject> parent = SceneObject::Create("Parent");
    LineDrawer drawer(0.7f, &parent->transform());
    Ref<SceneObject> first = drawer.DrawLine({0, 0, 0}, {1, 0, 0}, Color::red());
    Destroy(first.get());
    // Destruction takes effect with the frame; before that, first would still be valid and the
    // drawer would have an object to reuse.
    Frame();
    ASSERT_FALSE(first);
    Ref<SceneObject> second = drawer.DrawLine({0, 0, 0}, {2, 0, 0}, Color::red());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name(), "LineObj");
    // The replacement takes neither the parent nor the width of 0.7 given to the constructor: it
    // is a root object with a width of 0.2.
    EXPECT_EQ(second->transform().parent(), nullptr);
    EXPECT_FLOAT_EQ(second->GetComponent<LineRenderer>()->startWidth(), 0.2f);
}

TEST_F(DrawerTest, DrawingAgainReshapesTheSameObjectAndDestroyRemovesIt) {
    LineDrawer drawer(0.1f, nullptr);
    Ref<SceneObject> a = drawer.DrawLine({0, 0, 0}, {1, 0, 0}, Color::red());
    // Switching from a line to a circle must also reuse the object, so a now shows the circle.
    Ref<SceneObject> b = drawer.DrawCircle({0, 0, 0}, 2, Color::red());
    EXPECT_TRUE(a == b);
    drawer.Destroy();
    Frame();
    EXPECT_FALSE(a);
}

}  // namespace
