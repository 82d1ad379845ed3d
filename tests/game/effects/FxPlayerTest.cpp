#include "game/effects/FxPlayer.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/routines/Routine.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SetFields.h"

namespace {

using namespace platform;
using Corvix::Scripts::Views::FxView;

class Host : public Behaviour {};

// An effect template kept outside the running scene, as the resource store keeps one: a view
// with one system that holds one particle for 0.5 s (born in the first frame of a play, so at
// 0.125 s a frame a play started before frame 1 ends in frame 6). It sits at (0, 1, 0) under
// its parent, turned 30 degrees.
class FxPlayerTest : public sgtest::EngineTest {
protected:
    static constexpr float kFrame = 0.125f;

    FxPlayerTest() {
        SceneObject& root = templates.CreateObject("Burst");
        root.transform().localPosition({0, 1, 0});
        root.transform().localRotation(Quaternion::Euler(0, 30, 0));
        SceneObject& child = templates.CreateObject("Sparks", &root);
        ParticleSystem& ps = child.AddComponent<ParticleSystem>();
        MainModule& main = ps.main();
        main.playOnAwake = false;
        main.loop = false;
        main.duration = 0.125f;
        main.startLifetime = 0.5f;
        main.startSpeed = 0.0f;
        ps.emission().rateOverTime = 0.0f;
        Burst burst;
        burst.count = 1.0f;
        ps.emission().bursts.push_back(burst);
        ps.shape().enabled = false;
        fxTemplate = &root.AddComponent<FxView>();
        EXPECT_TRUE(sgtest::SetFields(*fxTemplate,
                                      R"({"_particles": [{"ref": "sparks", "component": "ParticleSystem"}]})",
                                      {{"sparks", &child}}));
        parent = &scene().CreateObject("Effects");
        parent->transform().position({10, 0, 0});
        host = &scene().CreateObject("Host").AddComponent<Host>();
    }

    std::vector<Ref<FxView>> Instances() const { return parent->GetComponentsInChildren<FxView>(true); }
    RoutineHandle Start(FxPlayer& player, Vector3 position, std::optional<Color> color = std::nullopt) {
        return host->StartRoutine(player.CoPlay(position, color));
    }

    Scene templates{"Templates", false};
    FxView* fxTemplate = nullptr;
    SceneObject* parent = nullptr;
    Host* host = nullptr;
};

TEST_F(FxPlayerTest, InitializeMakesThePoolUnderTheRootWithTheTemplatesLocalPose) {
    FxPlayer player(parent->transform(), *fxTemplate, 3);
    EXPECT_TRUE(Instances().empty()) << "the constructor makes nothing";
    EXPECT_EQ(&player.Initialize(), &player);
    const std::vector<Ref<FxView>> made = Instances();
    ASSERT_EQ(made.size(), 3u);
    for (const Ref<FxView>& fx : made) {
        EXPECT_EQ(fx->transform().localPosition(), Vector3(0, 1, 0));
        EXPECT_NEAR(fx->transform().position().x, 10.0f, 1e-5f);
        EXPECT_FALSE(fx->playing());
    }
    EXPECT_EQ(player.idleCount(), 3);
}

TEST_F(FxPlayerTest, APlayPlacesRecoloursAndReturnsTheCopyWhenItEnds) {
    FxPlayer player(parent->transform(), *fxTemplate, 2);
    player.Initialize();
    RoutineHandle play = Start(player, {1, 2, 3}, Color(0, 1, 0, 1));
    ASSERT_TRUE(play);
    EXPECT_EQ(player.playingCount(), 1);
    EXPECT_EQ(player.idleCount(), 1);
    Ref<FxView> playing;
    for (const Ref<FxView>& fx : Instances())
        if (fx->playing())
            playing = fx;
    ASSERT_TRUE(playing);
    EXPECT_NEAR((playing->transform().position() - Vector3(1, 2, 3)).magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(playing->transform().rotation(), Quaternion::identity()), 0.0f, 1e-3f);
    Ref<ParticleSystem> system = playing->GetComponentInChildren<ParticleSystem>(true);
    EXPECT_EQ(system->main().startColor.color, Color(0, 1, 0, 1));
    Frames(5, kFrame);
    EXPECT_FALSE(play.isDone());
    Frame(kFrame);
    EXPECT_TRUE(play.isDone()) << "ends with the copy's play, in frame 6";
    EXPECT_EQ(player.playingCount(), 0);
    EXPECT_EQ(player.idleCount(), 2);
}

TEST_F(FxPlayerTest, WithAPoolOfOneTheSecondPlayTakesThePlayingCopyOver) {
    FxPlayer player(parent->transform(), *fxTemplate, 1);
    player.Initialize();
    RoutineHandle first = Start(player, {1, 0, 0});
    Frames(2, kFrame);
    RoutineHandle second = Start(player, {5, 0, 0});
    ASSERT_EQ(Instances().size(), 1u);
    Ref<FxView> only = Instances().front();
    EXPECT_NEAR(only->transform().position().x, 5.0f, 1e-5f) << "moved to the new position";
    EXPECT_TRUE(only->playing());
    EXPECT_EQ(player.playingCount(), 1) << "handed out once";
    EXPECT_EQ(player.idleCount(), 0);
    // The new play's particle is born in frame 3 and dies in frame 7.
    Frames(5, kFrame);
    EXPECT_FALSE(second.isDone());
    Frame(kFrame);
    EXPECT_TRUE(first.isDone());
    EXPECT_TRUE(second.isDone());
    EXPECT_EQ(player.playingCount(), 0);
    EXPECT_EQ(player.idleCount(), 1) << "back in the pool exactly once";

    // The copy is ordinary again: a play now takes it from the pool without a takeover.
    RoutineHandle third = Start(player, {7, 0, 0});
    EXPECT_EQ(player.idleCount(), 0);
    Frames(6, kFrame);
    EXPECT_TRUE(third.isDone());
    EXPECT_EQ(player.idleCount(), 1);
}

TEST_F(FxPlayerTest, TheMostRecentlyReleasedCopyIsHandedOutFirst) {
    FxPlayer player(parent->transform(), *fxTemplate, 2);
    player.Initialize();
    RoutineHandle a = Start(player, {1, 0, 0});
    Frame(kFrame);
    RoutineHandle b = Start(player, {2, 0, 0});
    Ref<FxView> first, second;
    for (const Ref<FxView>& fx : Instances())
        (fx->transform().position().x < 1.5f ? first : second) = fx;
    Frames(5, kFrame);
    ASSERT_TRUE(a.isDone());
    ASSERT_FALSE(b.isDone());
    Frame(kFrame);
    ASSERT_TRUE(b.isDone()) << "released after a's copy";
    Start(player, {3, 0, 0});
    EXPECT_NEAR(second->transform().position().x, 3.0f, 1e-5f) << "b's copy, released last";
    EXPECT_NEAR(first->transform().position().x, 1.0f, 1e-5f);
}

TEST_F(FxPlayerTest, WithoutCopiesAPlayEndsInItsFirstStep) {
    FxPlayer player(parent->transform(), *fxTemplate, 0);
    player.Initialize();
    Routine play = player.CoPlay({0, 0, 0});
    EXPECT_FALSE(play.MoveNext());
}

TEST_F(FxPlayerTest, DisposeDestroysIdleAndPlayingCopies) {
    FxPlayer player(parent->transform(), *fxTemplate, 2);
    player.Initialize();
    RoutineHandle play = Start(player, {1, 0, 0});
    Frame(kFrame);
    player.Dispose();
    Frames(2, kFrame);
    EXPECT_TRUE(Instances().empty());
    EXPECT_EQ(parent->transform().childCount(), 0);
    EXPECT_TRUE(play.isDone()) << "the routine notices its copy is gone";
}

}  // namespace
