// The compound pair algorithm against Bullet's own: two copies of one Bullet world, one with each
// algorithm for its compound pairs, are stepped side by side and must agree bit for bit, step by
// step, in every body's motion and every contact manifold, through boxes and a ball falling
// asleep on a floor, a paddle sweeping through them, compounds whose children change, and
// compounds of many children: a figure swinging its limbs, a wall with a hole sliding through it,
// a dumbbell.

#include <gtest/gtest.h>

#include <cstddef>

#include "TwinWorlds.h"

using platform::detail::CompoundPairAlgorithm;
using twin_worlds::ContactCallbackScope;
using twin_worlds::kCases;
using twin_worlds::SideBySide;
using twin_worlds::World;

namespace {

// The world's compound pairs by the way their last pass went, and all of them.
struct PairCount {
    int single = 0;
    int many = 0;
    int bullets = 0;
    int all = 0;
};

PairCount CompoundPairs(World& world) {
    using Path = CompoundPairAlgorithm::Path;
    PairCount count;
    btBroadphasePairArray& pairs = world.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const auto* algorithm = dynamic_cast<const CompoundPairAlgorithm*>(pairs[i].m_algorithm);
        if (!algorithm)
            continue;
        ++count.all;
        count.single += algorithm->lastPath() == Path::SingleChild ? 1 : 0;
        count.many += algorithm->lastPath() == Path::ManyChildren ? 1 : 0;
        count.bullets += algorithm->lastPath() == Path::Bullets ? 1 : 0;
    }
    return count;
}

btCompoundShape& CompoundOf(btCollisionObject& object) {
    return *static_cast<btCompoundShape*>(object.getCollisionShape());
}

// A box of the stack gets a second child, which makes its pairs take the many-children pass.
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

// Cases of the world with figures: compounds that meet many children at once, so that their
// child algorithms (and manifolds) are made in the order of the walk.
const twin_worlds::Case kFigureCases[] = {
    {"the wall jumps onto the figure",
     [](World& w, int step) {
         if (step == 250)
             w.wall->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(1, 0.2f, 1.7f)));
     }},
    {"the dumbbell is dropped into the wall's blocks",
     [](World& w, int step) {
         if (step != 60)
             return;
         btRigidBody& bell = *w.bodies.back();
         bell.setWorldTransform(
             btTransform(btQuaternion(btVector3(0, 1, 0), 0.7f), btVector3(-6, 0.9f, -0.5f)));
         bell.activate(true);
     }},
};

TEST(CompoundPairAlgorithm, StepsBitForBitLikeBulletsOwn) {
    ContactCallbackScope callback;
    for (const auto& c : kCases) {
        World plain(false);
        World ours(false, true);
        EXPECT_EQ(SideBySide(plain, ours, c.script, 400), "") << c.name;
        // The pairs of single children went their own way, or the comparison proves nothing.
        const PairCount pairs = CompoundPairs(ours);
        EXPECT_GT(pairs.single, 5) << c.name;
        EXPECT_EQ(pairs.single, pairs.all) << c.name;
    }
}

// Each case steps Bullet's own world beside one with this algorithm (and, with `resting`, the
// resting-pair dispatcher over it, as the engine has them): "" when they agree bit for bit.
template <std::size_t N>
void ExpectLikeBullets(const twin_worlds::Case (&cases)[N], bool resting, bool figures = false) {
    for (const auto& c : cases) {
        World plain(false, false, figures);
        World ours(resting, true, figures);
        EXPECT_EQ(SideBySide(plain, ours, c.script, 400), "") << c.name;
    }
}

TEST(CompoundPairAlgorithm, StepsBitForBitUnderTheRestingPairDispatcher) {
    ContactCallbackScope callback;
    ExpectLikeBullets(kCases, true);
}

TEST(CompoundPairAlgorithm, FollowsCompoundsWhoseChildrenChange) {
    ContactCallbackScope callback;
    ExpectLikeBullets(kChildCases, false);
}

TEST(CompoundPairAlgorithm, StepsCompoundsOfManyChildrenBitForBitLikeBulletsOwn) {
    ContactCallbackScope callback;
    ExpectLikeBullets(kCases, false, true);
    ExpectLikeBullets(kCases, true, true);
    ExpectLikeBullets(kChildCases, false, true);
    ExpectLikeBullets(kFigureCases, false, true);
    ExpectLikeBullets(kFigureCases, true, true);
}

TEST(CompoundPairAlgorithm, TakesPairsOfManyChildrenItsOwnWay) {
    World ours(false, true, true);
    int manyPasses = 0;
    int wallMeetsFigure = 0;
    for (int step = 0; step < 400; ++step) {
        ours.StepOnce(step);
        const PairCount pairs = CompoundPairs(ours);
        EXPECT_EQ(pairs.bullets, 0) << "step " << step;
        manyPasses += pairs.many;
        btBroadphasePairArray& all = ours.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < all.size(); ++i) {
            const auto* a = static_cast<btCollisionObject*>(all[i].m_pProxy0->m_clientObject);
            const auto* b = static_cast<btCollisionObject*>(all[i].m_pProxy1->m_clientObject);
            if ((a == ours.wall && b == ours.figure) || (a == ours.figure && b == ours.wall))
                ++wallMeetsFigure;
        }
    }
    // The wall, the figure and the dumbbell each met the floor, and the wall went through the
    // figure: the comparisons above covered the many-children pass.
    EXPECT_GT(manyPasses, 3 * 300);
    EXPECT_GT(wallMeetsFigure, 10);
}

// The way the last pass of the pair of `a` and `b` went (None when they are no pair).
CompoundPairAlgorithm::Path PathOf(World& world, const btCollisionObject* a, const btCollisionObject* b) {
    btBroadphasePairArray& pairs = world.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const void* p = pairs[i].m_pProxy0->m_clientObject;
        const void* q = pairs[i].m_pProxy1->m_clientObject;
        if ((p == a && q == b) || (p == b && q == a))
            if (const auto* algorithm = dynamic_cast<const CompoundPairAlgorithm*>(pairs[i].m_algorithm))
                return algorithm->lastPath();
    }
    return CompoundPairAlgorithm::Path::None;
}

TEST(CompoundPairAlgorithm, HandsAPairWithAChildPairFilterToBulletsPassForGood) {
    using Path = CompoundPairAlgorithm::Path;
    World ours(false, true, true);
    for (int step = 0; step < 150; ++step)
        ours.StepOnce(step);
    // The kinematic wall and figure are awake, so their pairs with the floor pass every step.
    ASSERT_EQ(PathOf(ours, ours.wall, ours.floor), Path::ManyChildren);
    ASSERT_EQ(PathOf(ours, ours.figure, ours.floor), Path::ManyChildren);
    const btShapePairCallback saved = gCompoundCompoundChildShapePairCallback;
    gCompoundCompoundChildShapePairCallback = [](const btCollisionShape*, const btCollisionShape*) {
        return true;
    };
    ours.StepOnce(150);
    gCompoundCompoundChildShapePairCallback = saved;
    EXPECT_EQ(PathOf(ours, ours.wall, ours.floor), Path::Bullets);
    EXPECT_EQ(PathOf(ours, ours.figure, ours.floor), Path::Bullets);
    ours.StepOnce(151);
    EXPECT_EQ(PathOf(ours, ours.wall, ours.floor), Path::Bullets);
    EXPECT_EQ(PathOf(ours, ours.figure, ours.floor), Path::Bullets);
}

}  // namespace
