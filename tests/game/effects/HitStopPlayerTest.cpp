#include <gtest/gtest.h>

#include "game/effects/HitStopPlayer.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

class HitStopPlayerTest : public sgtest::EngineTest {
protected:
    SceneObject& object = scene().CreateObject("Body");
    BoxCollider& collider = object.AddComponent<BoxCollider>();
    Rigidbody& body = object.AddComponent<Rigidbody>();
    HitStopPlayerTest() {
        body.useGravity(false);
        body.velocity(Vector3(1, 2, 3));
        body.angularVelocity(Vector3(0.5f, 0, 0));
    }
};

TEST_F(HitStopPlayerTest, FreezesInTheFirstStepAndReleasesInTheFifth) {
    HitStopPlayer player{Ref<Rigidbody>(&body)};
    player.Play(0.1f, 0);
    for (int step = 1; step <= 4; ++step) {
        player.ManualUpdate(0.02f);
        EXPECT_TRUE(player.playing()) << step;
        EXPECT_TRUE(body.isKinematic()) << step;
        EXPECT_EQ(body.velocity(), Vector3::zero());
    }
    player.ManualUpdate(0.02f);
    EXPECT_FALSE(player.playing());
    EXPECT_FALSE(body.isKinematic());
    EXPECT_EQ(body.velocity(), Vector3(1, 2, 3)) << "exactly the velocity it had";
    EXPECT_EQ(body.angularVelocity(), Vector3(0.5f, 0, 0));
    // The cool-down of 0.9 s, counted in single precision, is below zero after 46 steps.
    for (int step = 6; step <= 45; ++step)
        player.ManualUpdate(0.02f);
    player.Play(0.1f, 0);
    EXPECT_FALSE(player.playing()) << "refused after 45 steps";
    player.ManualUpdate(0.02f);
    player.Play(0.1f, 0);
    EXPECT_TRUE(player.playing()) << "taken after 46";
}

TEST_F(HitStopPlayerTest, ARequestDuringAHitStopOnlyReArmsTheCoolDown) {
    HitStopPlayer player{Ref<Rigidbody>(&body)};
    player.Play(1.5f, 0);  // cool-down max(1 - 1.5, 0) = 0: the next request is taken
    player.ManualUpdate(0.25f);
    player.ManualUpdate(0.25f);
    player.Play(0.5f, 0);  // re-arms 0.5 s; the running 1.5 s stay
    for (int step = 3; step <= 5; ++step) {
        player.ManualUpdate(0.25f);
        EXPECT_TRUE(player.playing()) << step;
    }
    player.ManualUpdate(0.25f);
    EXPECT_FALSE(player.playing()) << "released after 1.5 s, not extended";
    player.Play(0.5f, 0);
    EXPECT_TRUE(player.playing()) << "the re-armed 0.5 s ran out meanwhile";
}

TEST_F(HitStopPlayerTest, TheDelayComesFirstAndIdleUpdatesCountTheCoolDown) {
    HitStopPlayer player{Ref<Rigidbody>(&body)};
    player.Play(0, 0.25f);
    player.ManualUpdate(0.125f);
    EXPECT_FALSE(body.isKinematic()) << "still waiting";
    player.ManualUpdate(0.125f);
    EXPECT_FALSE(player.playing()) << "a zero duration freezes and releases within one call";
    EXPECT_EQ(body.velocity(), Vector3(1, 2, 3));
    // Cool-down 1 s, 0.25 s used; idle updates count the rest.
    player.ManualUpdate(0.5f);
    player.Play(0, 0);
    EXPECT_FALSE(player.playing());
    player.ManualUpdate(0.5f);
    player.Play(0, 0);
    EXPECT_TRUE(player.playing());
}

TEST_F(HitStopPlayerTest, ListedCollidersAreEnabledByTheResumeOthersAreLeftAlone) {
    collider.enabled(false);
    HitStopPlayer without{Ref<Rigidbody>(&body)};
    without.Play(0, 0);
    without.ManualUpdate(0.02f);
    EXPECT_FALSE(collider.enabled());

    HitStopPlayer with{Ref<Rigidbody>(&body), {Ref<Collider>(&collider)}};
    with.Play(0.04f, 0);
    with.ManualUpdate(0.02f);
    EXPECT_TRUE(collider.enabled()) << "the freeze keeps listed colliders enabled";
    with.ManualUpdate(0.02f);
    EXPECT_TRUE(collider.enabled());
}

TEST_F(HitStopPlayerTest, AFrozenBodyStaysPutInTheWorldAndThenMovesOn) {
    HitStopPlayer player{Ref<Rigidbody>(&body)};
    engine.Step(0.02f);
    Vector3 before = object.transform().position();
    player.Play(0.1f, 0);
    for (int i = 0; i < 4; ++i) {
        player.ManualUpdate(0.02f);
        engine.Step(0.02f);
    }
    EXPECT_EQ(object.transform().position(), before);
    player.ManualUpdate(0.02f);
    engine.Step(0.02f);
    EXPECT_NEAR(object.transform().position().x, before.x + 0.02f, 1e-5f);
    EXPECT_NEAR(object.transform().position().z, before.z + 0.06f, 1e-5f);
}

}  // namespace
