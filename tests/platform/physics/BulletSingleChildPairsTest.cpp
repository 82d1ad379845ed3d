// The compound pair algorithm against Bullet's own: two copies of one Bullet world, one with each
// algorithm for its compound pairs, are stepped side by side and must agree bit for bit, step by
// step, in every body's motion and every contact manifold, through boxes and a ball falling
// asleep on a floor, a paddle sweeping through them, and compounds whose children change.

#include <gtest/gtest.h>

#include <cstddef>

#include "TwinWorlds.h"

using platform::detail::SingleChildPairAlgorithm;
using twin_worlds::ContactCallbackScope;
using twin_worlds::kCases;
using twin_worlds::SideBySide;
using twin_worlds::World;

namespace {

// The world's compound pairs whose last pass went the single-child way, and all of them.
struct PairCount {
    int single = 0;
    int all = 0;
};

PairCount CompoundPairs(World& world) {
    PairCount count;
    btBroadphasePairArray& pairs = world.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const auto* algorithm = dynamic_cast<const SingleChildPairAlgorithm*>(pairs[i].m_algorithm);
        if (!algorithm)
            continue;
        ++count.all;
        count.single += algorithm->tookSingleChildPath() ? 1 : 0;
    }
    return count;
}

btCompoundShape& CompoundOf(btCollisionObject& object) {
    return *static_cast<btCompoundShape*>(object.getCollisionShape());
}

// A box of the stack gets a second child, which makes its pairs take Bullet's general pass.
void GrowBox(World& w) {
    w.shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.2f, 0.2f, 0.2f)));
    CompoundOf(*w.bodies[0])
        .addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.6f, 0, 0)),
                       w.shapes.back().get());
    w.bodies[0]->activate(true);
}

const twin_worlds::Case kChildCases[] = {
    {"a box gains a second child",
     [](World& w, int step) {
         if (step == 160)
             GrowBox(w);
     }},
    {"a box gains a second child and loses it again",
     [](World& w, int step) {
         if (step == 160)
             GrowBox(w);
         if (step == 230) {
             CompoundOf(*w.bodies[0]).removeChildShapeByIndex(1);
             w.bodies[0]->activate(true);
         }
     }},
    {"a box's child is replaced by a ball",
     [](World& w, int step) {
         if (step != 160)
             return;
         btCompoundShape& compound = CompoundOf(*w.bodies[1]);
         compound.removeChildShapeByIndex(0);
         w.shapes.push_back(std::make_unique<btSphereShape>(0.5f));
         compound.addChildShape(btTransform::getIdentity(), w.shapes.back().get());
         w.bodies[1]->activate(true);
     }},
};

TEST(SingleChildPairAlgorithm, StepsBitForBitLikeBulletsOwn) {
    ContactCallbackScope callback;
    for (const auto& c : kCases) {
        World plain(false);
        World single(false, true);
        EXPECT_EQ(SideBySide(plain, single, c.script, 400), "") << c.name;
        // The pairs of single children went their own way, or the comparison proves nothing.
        const PairCount pairs = CompoundPairs(single);
        EXPECT_GT(pairs.single, 5) << c.name;
        EXPECT_EQ(pairs.single, pairs.all) << c.name;
    }
}

// Each case steps Bullet's own world beside one with this algorithm (and, with `resting`, the
// resting-pair dispatcher over it, as the engine has them): "" when they agree bit for bit.
template <std::size_t N>
void ExpectLikeBullets(const twin_worlds::Case (&cases)[N], bool resting) {
    for (const auto& c : cases) {
        World plain(false);
        World single(resting, true);
        EXPECT_EQ(SideBySide(plain, single, c.script, 400), "") << c.name;
    }
}

TEST(SingleChildPairAlgorithm, StepsBitForBitUnderTheRestingPairDispatcher) {
    ContactCallbackScope callback;
    ExpectLikeBullets(kCases, true);
}

TEST(SingleChildPairAlgorithm, FollowsCompoundsWhoseChildrenChange) {
    ContactCallbackScope callback;
    ExpectLikeBullets(kChildCases, false);
}

TEST(SingleChildPairAlgorithm, HandsAPairWithMoreChildrenToBulletsPass) {
    World single(false, true);
    for (int step = 0; step < 160; ++step)
        single.StepOnce(step);
    const PairCount before = CompoundPairs(single);
    ASSERT_EQ(before.single, before.all);
    GrowBox(single);
    for (int step = 160; step < 163; ++step)
        single.StepOnce(step);
    // The grown box's pairs (the floor, the box on it) went over; the others did not.
    const PairCount after = CompoundPairs(single);
    EXPECT_EQ(after.all - after.single, 2);
    EXPECT_GT(after.single, 0);
}

}  // namespace
