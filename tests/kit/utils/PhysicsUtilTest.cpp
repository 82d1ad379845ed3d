/*
 * Checks the overlap queries, the filter by component type, the under-plane tests and the buoyancy
 * formula of PhysicsUtil. The overlap tests place box colliders in the fixture's scene and query
 * them without stepping a frame, so they rely on queries seeing objects that were just created or
 * moved. The plane and buoyancy tests need no scene objects and compare with numbers worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include "kit/utils/PhysicsUtil.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "tests/support/EngineTest.h"

using Corvix::Scripts::Math::MPlane;
using Corvix::Scripts::Utils::PhysicsUtil;
using namespace platform;

namespace {

class Prop : public Behaviour {};

class PhysicsUtilTest : public sgtest::EngineTest {
protected:
    // The collider keeps its default size, which the tests below take to be a unit cube centred on
    // the given position.
    BoxCollider& Box(Vector3 at, bool prop = false) {
        SceneObject& o = scene().CreateObject("Box");
        o.transform().position(at);
        if (prop)
            o.AddComponent<Prop>();
        return o.AddComponent<BoxCollider>();
    }
};

TEST_F(PhysicsUtilTest, AnOverlapOfSevenCollidersReturnsFive) {
    // The boxes stand at x = 0, 2, ... 12, so a query from -1 to 13 touches all seven and the five
    // returned show the cap.
    for (int i = 0; i < 7; ++i)
        Box(Vector3(static_cast<float>(i) * 2, 0, 0));
    EXPECT_EQ(PhysicsUtil::OverlapBox(Vector3(6, 0, 0), Vector3(7, 1, 1)).size(), 5u);
    // Bounds takes the full size where the other form takes half extents, so (14,2,2) and (7,1,1)
    // describe the same box.
    EXPECT_EQ(PhysicsUtil::OverlapBox(Bounds(Vector3(6, 0, 0), Vector3(14, 2, 2))).size(), 5u);
}

TEST_F(PhysicsUtilTest, AnEmptyOverlapGivesAnEmptyArrayAndAnEmptySequence) {
    // The probe spans y from 0 to 1 and the prop box from -0.5 to 0.5, so they overlap until the
    // probe is moved up to 10.
    BoxCollider& probe = Box(Vector3(0, 0.5f, 0));
    Box(Vector3(0, 0, 0), true);
    EXPECT_EQ(PhysicsUtil::OverlapBox(Vector3(0, 10, 0), Vector3(1, 1, 1)).size(), 0u);
    EXPECT_EQ(PhysicsUtil::OverlapBox<Prop>(probe).Count(), 1) << "the probe itself carries no Prop";
    probe.transform().position(Vector3(0, 10, 0));
    EXPECT_EQ(PhysicsUtil::OverlapBox<Prop>(probe).Count(), 0);
}

TEST_F(PhysicsUtilTest, TheColliderFormsUseItsWorldBoundsAndTheTypedFormIsLazy) {
    BoxCollider& probe = Box(Vector3(0, 0, 0));
    probe.transform().rotation(Quaternion::Euler(0, 45, 0));  // bounds: ±0.707 in x and z
    // The neighbour's near face is at x = 0.6: beyond the 0.5 of an unturned probe, but within the
    // 0.707 of the turned one.
    Box(Vector3(1.1f, 0, 0), true);
    auto props = PhysicsUtil::OverlapBox<Prop>(probe);
    EXPECT_EQ(PhysicsUtil::OverlapBox(probe).size(), 2u) << "the turned box's bounds reach the neighbour";
    EXPECT_EQ(props.Count(), 1);
    Box(Vector3(-1.1f, 0, 0), true);  // added after the sequence was made
    EXPECT_EQ(props.Count(), 2) << "the query runs when enumeration starts";
}

TEST_F(PhysicsUtilTest, FilterComponentYieldsOnlyTheCollidersWithTheType) {
    PhysicsUtil::Colliders colliders{Ref<Collider>(&Box(Vector3(0, 0, 0))),
                                     Ref<Collider>(&Box(Vector3(5, 0, 0), true)),
                                     Ref<Collider>(&Box(Vector3(9, 0, 0)))};
    // The sequence refers to the array and does not copy it, so the array must outlive the
    // sequence.
    auto found = PhysicsUtil::FilterComponent<Prop>(colliders);
    std::vector<Ref<Prop>> all = found.ToVector();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].get(), colliders[1]->sceneObject().GetComponent<Prop>().get());
    // Added between two enumerations and not during one, since push_back may move the vector's
    // storage.
    colliders.push_back(Ref<Collider>(&Box(Vector3(20, 0, 0), true)));
    EXPECT_EQ(found.Count(), 2) << "the array is read at enumeration time";
}

TEST_F(PhysicsUtilTest, UnderPlaneWorkedExamples) {
    // A point counts as under when its height above the plane is at most the thickness: 0.5 passes
    // with 0.5 and 0.6 but not with 0.4. Below the plane the thickness makes no difference.
    struct Row {
        const char* name;
        Vector3 position;
        float thickness;
        bool under;
    };
    // The plane through the origin with normal (0, 1, 0); the first rows lie on its normal line.
    const Row rows[] = {
        {"1 below, no thickness", {0, -1, 0}, 0, true},
        {"1 below, thick", {0, -1, 0}, 100, true},
        {"5 below", {0, -5, 0}, 0, true},
        {"0.5 above, thickness 0.5", {0, 0.5f, 0}, 0.5f, true},
        {"0.5 above, thickness 0.6", {0, 0.5f, 0}, 0.6f, true},
        {"0.5 above, thickness 0.4", {0, 0.5f, 0}, 0.4f, false},
        {"on the plane's point", {0, 0, 0}, 0, true},
        {"1 below, off the normal line", {1, -1, 0}, 0, true},
        {"0.5 above, off the normal line, thickness 0.4", {1, 0.5f, 0}, 0.4f, false},
    };
    MPlane ground(Vector3(0, 0, 0), Vector3(0, 1, 0));
    for (const Row& r : rows)
        EXPECT_EQ(PhysicsUtil::IsUnderPlane(ground, r.position, r.thickness), r.under) << r.name;
    // The vector runs from the point to the plane. Pointing up, it means that the point is below;
    // pointing down by 1, that the point is 1 above, more than the thickness of 0.99.
    EXPECT_TRUE(PhysicsUtil::IsUnderPlaneByOrthogonalVec(ground, Vector3(0, 1, 0), 0))
        << "plane above the point";
    EXPECT_FALSE(PhysicsUtil::IsUnderPlaneByOrthogonalVec(ground, Vector3(0, -1, 0), 0.99f));
}

TEST_F(PhysicsUtilTest, BuoyancyOfASphereNearTheWater) {
    MPlane water(Vector3(0, 0, 0), Vector3(0, 1, 0));
    EXPECT_EQ(PhysicsUtil::CalcBuoyancy(water, Vector3(0, 2, 0), 1, -9.81f, 1), Vector3::zero());
    // Centre 0.5 above the plane, radius 1: cap height d = 0.5, a² = 0.75,
    // V = π·0.5·(2.25 + 0.25)/6 = 0.6544985; force = 1000·(1 − V)·V·9.81 = 2218.34 up. The same
    // on the normal line through the plane's point and next to it.
    for (float x : {0.0f, 0.001f, 1.0f}) {
        Vector3 f = PhysicsUtil::CalcBuoyancy(water, Vector3(x, 0.5f, 0), 1, -9.81f, 1);
        EXPECT_NEAR(f.y, 2218.34f, 0.05f) << "x = " << x;
        // Compared exactly, because close to the normal line the in-plane offset nearly vanishes
        // and even then no sideways force may appear.
        EXPECT_EQ(f.x, 0.0f) << "x = " << x;
        EXPECT_EQ(f.z, 0.0f) << "x = " << x;
    }
    // Half the engine's gravity: k = 2, so s grows by 8 and the force by 8 · 0.5 (factor) / 2 (g).
    Vector3 g = PhysicsUtil::CalcBuoyancy(water, Vector3(1, 0.5f, 0), 1, -4.905f, 0.5f);
    // 8 · 0.5 / 2 = 2, so this is twice the unrounded force of the case above.
    EXPECT_NEAR(g.y, 4436.67f, 0.1f);
}

}  // namespace
