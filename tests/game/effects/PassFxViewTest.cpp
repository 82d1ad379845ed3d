#include "game/effects/PassFxView.h"

#include <gtest/gtest.h>

#include "kit/views/FxView.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SetFields.h"

namespace {

using namespace platform;
using Corvix::Scripts::Views::FxView;

// Two bursts of one short system each: one particle for 0.25 s at the start of a one-shot cycle.
class PassFxViewTest : public sgtest::EngineTest {
protected:
    PassFxViewTest() {
        SceneObject& root = scene().CreateObject("PassFx");
        view = &root.AddComponent<PassFxView>();
        colorful = Burst("Colorful", root);
        color = Burst("Color", root);
        EXPECT_TRUE(
            sgtest::SetFields(*view,
                              R"({"_colorfulFx": {"ref": "colorful", "component": "FxView"},
                                          "_colorFx": {"ref": "color", "component": "FxView"}})",
                              {{"colorful", &colorful->sceneObject()}, {"color", &color->sceneObject()}}));
    }

    FxView* Burst(const char* name, SceneObject& root) {
        SceneObject& o = scene().CreateObject(name, &root);
        FxView& fx = o.AddComponent<FxView>();
        SceneObject& child = scene().CreateObject("Sparks", &o);
        ParticleSystem& ps = child.AddComponent<ParticleSystem>();
        ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        ps.main().playOnAwake = false;
        ps.main().loop = false;
        ps.main().duration = 0.125f;
        ps.main().startLifetime = 0.25f;
        ps.emission().rateOverTime = 0.0f;
        platform::Burst burst;
        burst.count = 1.0f;
        ps.emission().bursts.push_back(burst);
        EXPECT_TRUE(sgtest::SetFields(fx, R"({"_particles": [{"ref": "c", "component": "ParticleSystem"}]})",
                                      {{"c", &child}}));
        systems.push_back(&ps);
        return &fx;
    }

    PassFxView* view = nullptr;
    FxView* colorful = nullptr;
    FxView* color = nullptr;
    std::vector<ParticleSystem*> systems;
};

TEST_F(PassFxViewTest, EachPlayReturnsAtOnceAndRunsOnlyItsOwnBurst) {
    view->Setup();
    view->PlayColorfulFx();
    EXPECT_TRUE(colorful->playing());
    EXPECT_FALSE(color->playing());
    view->PlayColorFx(Color(1, 0, 0, 1));
    EXPECT_TRUE(color->playing());
    Frames(4, 0.125f);  // one particle of 0.25 s: both dead by frame 3, seen in frame 4
    EXPECT_FALSE(colorful->playing());
    EXPECT_FALSE(color->playing());
}

TEST_F(PassFxViewTest, AReplayOfTheColourBurstRecoloursTheNextParticlesOnly) {
    view->Setup();
    view->PlayColorFx(Color(1, 0, 0, 1));
    Frame(0.125f);
    ASSERT_EQ(systems[1]->particleCount(), 1);
    view->PlayColorFx(Color(0, 0, 1, 1));  // overlaps the first, which still runs
    Frame(0.125f);
    ASSERT_EQ(systems[1]->particleCount(), 2);
    int red = 0, blue = 0;
    for (int i = 0; i < systems[1]->particleCount(); ++i) {
        red += systems[1]->particles()[i].startColor == Color(1, 0, 0, 1);
        blue += systems[1]->particles()[i].startColor == Color(0, 0, 1, 1);
    }
    EXPECT_EQ(red, 1);
    EXPECT_EQ(blue, 1);
    Frames(3, 0.125f);
    EXPECT_FALSE(color->playing()) << "the second burst's particle died in frame 4";
}

}  // namespace
