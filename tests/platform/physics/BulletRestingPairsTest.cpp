// The resting-pair dispatcher against Bullet's own: two copies of one Bullet world, one with each
// dispatcher, are stepped side by side and must agree bit for bit, step by step, in every body's
// motion and every contact manifold (points, impulses, ages), through bodies falling asleep on a
// static floor and everything that must make a skipped pair run again.

#include <gtest/gtest.h>

#include "TwinWorlds.h"

using platform::detail::RestingPairDispatcher;
using twin_worlds::ContactCallbackScope;
using twin_worlds::kCases;
using twin_worlds::SideBySide;
using twin_worlds::World;

namespace {

TEST(RestingPairDispatcher, StepsBitForBitLikeBulletsOwn) {
    ContactCallbackScope callback;
    for (const auto& c : kCases) {
        World plain(false);
        World resting(true);
        EXPECT_EQ(SideBySide(plain, resting, c.script, 400), "") << c.name;
        // The passes were skipped, or the comparison proves nothing.
        const auto& dispatcher = static_cast<const RestingPairDispatcher&>(*resting.dispatcher);
        EXPECT_GT(dispatcher.skippedPasses(), 200) << c.name;
    }
}

TEST(RestingPairDispatcher, SkipsPairsAtRestAndRunsAMovedOneAgain) {
    World resting(true);
    const auto& dispatcher = static_cast<const RestingPairDispatcher&>(*resting.dispatcher);
    for (int step = 0; step < 150; ++step)
        resting.StepOnce(step);
    for (btRigidBody* body : resting.bodies)
        ASSERT_EQ(body->getActivationState(), ISLAND_SLEEPING);
    // On the floor: four boxes and the ball asleep, the arm and the paddle still; each such pair
    // skips every step (the box on a box is asleep on both sides, which Bullet skips itself).
    const long long before = dispatcher.skippedPasses();
    resting.StepOnce(150);
    EXPECT_EQ(dispatcher.skippedPasses() - before, 7);
    // A box pushed up: its first step after starts from where it lay (a pass as before, skipped),
    // the next from where it flew; the other pairs go on skipping.
    resting.bodies[2]->activate(true);
    resting.bodies[2]->applyCentralImpulse(btVector3(0, 2, 0));
    long long was = dispatcher.skippedPasses();
    resting.StepOnce(151);
    EXPECT_EQ(dispatcher.skippedPasses() - was, 7);
    was = dispatcher.skippedPasses();
    resting.StepOnce(152);
    EXPECT_EQ(dispatcher.skippedPasses() - was, 6);
}

TEST(RestingPairDispatcher, ForgettingRunsEveryPairOnce) {
    World resting(true);
    auto& dispatcher = static_cast<RestingPairDispatcher&>(*resting.dispatcher);
    for (int step = 0; step < 150; ++step)
        resting.StepOnce(step);
    dispatcher.ForgetRestingPairs();
    long long before = dispatcher.skippedPasses();
    resting.StepOnce(150);
    EXPECT_EQ(dispatcher.skippedPasses(), before);
    // The next pass is watched again and found unchanged; the one after is skipped.
    resting.StepOnce(151);
    before = dispatcher.skippedPasses();
    resting.StepOnce(152);
    EXPECT_EQ(dispatcher.skippedPasses() - before, 7);
}

}  // namespace
