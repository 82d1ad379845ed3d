#include "kit/views/FxView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemRenderer.h"
#include "platform/routines/Routine.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SetFields.h"

namespace {

using namespace platform;
using Corvix::Scripts::Views::FxView;

// An effect of two short systems on child objects: "Quick" holds one particle for 0.25 s,
// "Slow" one for 0.5 s; each emits it at the start of a 0.125 s cycle that does not loop. At
// 0.125 s a frame, a play started before frame 1 sees Quick die in frame 3 and Slow in frame 5
// (their particles are born in frame 1), so the routine, which tests before the particles move,
// finds both dead in frame 6.
class FxViewTest : public sgtest::EngineTest {
protected:
    static constexpr float kFrame = 0.125f;

    FxViewTest() : root(scene().CreateObject("Fx")) {
        fx = &root.AddComponent<FxView>();
        quick = &AddSystem("Quick", 0.25f);
        slow = &AddSystem("Slow", 0.5f);
    }

    ParticleSystem& AddSystem(const std::string& name, float lifetime) {
        SceneObject& o = scene().CreateObject(name, &root);
        ParticleSystem& ps = o.AddComponent<ParticleSystem>();
        ps.Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
        MainModule& main = ps.main();
        main.playOnAwake = false;
        main.loop = false;
        main.duration = 0.125f;
        main.startLifetime = lifetime;
        main.startSpeed = 0.0f;
        ps.emission().rateOverTime = 0.0f;
        Burst burst;
        burst.count = 1.0f;
        ps.emission().bursts.push_back(burst);
        ps.shape().enabled = false;
        ps.useAutoRandomSeed(false);
        ParticleSystemRenderer& renderer = o.AddComponent<ParticleSystemRenderer>();
        renderer.sharedMaterial(Resources::Load<Material>("Materials/Particles/Alpha"));
        return ps;
    }

    // The effect's list as a file would set it, by the names of the child objects.
    void List(const std::vector<std::string>& names) {
        std::string json = R"({"_particles": [)";
        for (std::size_t i = 0; i < names.size(); ++i)
            json += (i ? ", " : "") + std::string(R"({"ref": ")") + names[i] +
                    R"(", "component": "ParticleSystem"})";
        json += "]}";
        ASSERT_TRUE(
            sgtest::SetFields(*fx, json, {{"Quick", &quick->sceneObject()}, {"Slow", &slow->sceneObject()}}));
    }

    bool ObjectsActive() const {
        return quick->sceneObject().activeSelf() && slow->sceneObject().activeSelf();
    }

    // The 1-based frame in which `playing` turned false, or 0 within `frames`.
    int FrameWhenIdle(int frames) {
        for (int frame = 1; frame <= frames; ++frame) {
            Frame(kFrame);
            if (!fx->playing())
                return frame;
        }
        return 0;
    }

    SceneObject& root;
    FxView* fx = nullptr;
    ParticleSystem* quick = nullptr;
    ParticleSystem* slow = nullptr;
};

TEST_F(FxViewTest, AnEmptyListPlaysAndEndsInTheFirstStep) {
    Routine play = fx->CoPlay();
    EXPECT_FALSE(play.MoveNext()) << "ends without yielding";
    EXPECT_FALSE(fx->playing());
}

TEST_F(FxViewTest, ThePlayEndsInTheFirstFrameThatFindsEverySystemDead) {
    struct Row {
        const char* name;
        std::vector<std::string> order;
    };
    // A dead system is passed over in the same step, so the order does not cost a frame.
    const Row rows[] = {{"quick first", {"Quick", "Slow"}}, {"slow first", {"Slow", "Quick"}}};
    for (const Row& row : rows) {
        List(row.order);
        quick->sceneObject().SetActive(false);
        slow->sceneObject().SetActive(false);
        fx->Initialize();
        fx->Play();
        EXPECT_TRUE(fx->playing()) << row.name;
        EXPECT_TRUE(ObjectsActive()) << row.name << ": switched on by the play";
        EXPECT_EQ(FrameWhenIdle(20), 6) << row.name;
        EXPECT_FALSE(quick->sceneObject().activeSelf()) << row.name << ": switched off at the end";
        EXPECT_FALSE(slow->sceneObject().activeSelf()) << row.name;
        EXPECT_TRUE(root.activeSelf()) << row.name << ": the view's own object stays on";
    }
}

TEST_F(FxViewTest, AStopWhileASystemLivesEndsTheRoutineAndLeavesTheEffectOn) {
    List({"Quick", "Slow"});
    RoutineHandle handle = fx->StartRoutine(fx->CoPlay());
    Frames(2, kFrame);
    ASSERT_FALSE(handle.isDone());
    fx->Stop();
    Frame(kFrame);
    EXPECT_TRUE(handle.isDone()) << "ends at its next step";
    EXPECT_TRUE(fx->playing()) << "a stopped play never returns to idle";
    EXPECT_TRUE(ObjectsActive());
    Frames(6, kFrame);
    EXPECT_TRUE(ObjectsActive()) << "nobody switches the objects off";
    fx->Initialize();
    EXPECT_FALSE(fx->playing());
}

TEST_F(FxViewTest, AStopWhileIdleIsClearedByTheNextPlay) {
    List({"Quick", "Slow"});
    fx->Stop();
    fx->Play();
    EXPECT_EQ(FrameWhenIdle(20), 6) << "the play runs its full length";
}

TEST_F(FxViewTest, ASecondPlayWhileTheFirstRunsWatchesTheNewParticlesToo) {
    List({"Quick", "Slow"});
    RoutineHandle first = fx->StartRoutine(fx->CoPlay());
    Frames(2, kFrame);
    // The one-shot cycles are over, so this starts new ones: new particles born in frame 3
    // live to frame 7 (Slow), and both routines watch them.
    RoutineHandle second = fx->StartRoutine(fx->CoPlay());
    EXPECT_EQ(FrameWhenIdle(20), 6) << "frames 3 to 8";
    EXPECT_TRUE(first.isDone());
    EXPECT_TRUE(second.isDone());
    EXPECT_FALSE(ObjectsActive());
}

TEST_F(FxViewTest, SetColorColoursOnlyParticlesEmittedAfterIt) {
    List({"Slow"});
    slow->main().startColor = MinMaxGradient(Color(1, 0, 0, 1), Color(0, 0, 1, 1));
    slow->Emit(1);
    fx->SetColor(Color(0.2f, 0.4f, 0.6f, 0.5f));
    slow->Emit(1);
    ASSERT_EQ(slow->particleCount(), 2);
    const Color before = slow->particles()[0].startColor;
    const Color after = slow->particles()[1].startColor;
    EXPECT_NE(before, Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(after, Color(0.2f, 0.4f, 0.6f, 0.5f)) << "one constant, alpha included";
    EXPECT_EQ(slow->main().startColor.mode, ParticleSystemGradientMode::Color);
}

TEST_F(FxViewTest, MaterialOverridesUseOneCopyPerSystemUntilInitialize) {
    List({"Quick", "Slow"});
    Ref<Material> asset = Resources::Load<Material>("Materials/Particles/Alpha");
    const Color assetColor = asset->color();
    Ref<ParticleSystemRenderer> renderer = slow->GetComponent<ParticleSystemRenderer>();
    fx->OverrideMaterialColor(Color(0, 1, 0, 1));
    Ref<Material> copy = renderer->sharedMaterial();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, asset) << "the effect draws with a copy of its own";
    fx->OverrideMaterialQueue(3100);
    EXPECT_EQ(renderer->sharedMaterial(), copy) << "the second override finds the same copy";
    EXPECT_EQ(copy->color(), Color(0, 1, 0, 1));
    EXPECT_EQ(copy->renderQueue(), 3100);
    EXPECT_EQ(asset->color(), assetColor) << "the shared asset is untouched";

    fx->Initialize();
    Frame(kFrame);  // destruction takes effect at the end of the frame
    EXPECT_FALSE(copy) << "the copy is destroyed";
    EXPECT_EQ(renderer->sharedMaterial(), asset) << "the renderer draws with the asset again";
}

TEST_F(FxViewTest, DestroyingTheViewDestroysItsCopies) {
    List({"Slow"});
    fx->OverrideMaterialColor(Color(1, 1, 0, 1));
    Ref<Material> copy = slow->GetComponent<ParticleSystemRenderer>()->sharedMaterial();
    Destroy(*fx);
    Frame(kFrame);
    EXPECT_FALSE(copy);
}

}  // namespace
