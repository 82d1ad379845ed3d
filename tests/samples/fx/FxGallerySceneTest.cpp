// The effects gallery runs headless through one round of its timeline: every effect plays and
// ends, the five dancers wear the character's body in their own colours, the third show slides
// its pair out and back, and the shooters throw.

#include <gtest/gtest.h>

#include <set>

#include "game/effects/DancersView.h"
#include "game/effects/PropShooter.h"
#include "kit/views/FxView.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"

using namespace platform;
using Corvix::Scripts::Views::FxView;

namespace {

class FxGalleryScene : public sgtest::EngineTest {};

TEST_F(FxGalleryScene, OneRoundPlaysEveryEffectTheShowsAndTheProps) {
    Resources::SetRoot(SG_DEFAULT_RESOURCES);
    ASSERT_TRUE(LoadScene("Scenes/FxGallery", scene())) << log.Dump();
    Frame();
    const auto views = scene().FindObjectsOfType<FxView>(true);
    ASSERT_EQ(views.size(), 6u);

    // Five dancers, each with a body and a suit of its own.
    const auto dancers = scene().FindObjectsOfType<Animator>(true);
    ASSERT_EQ(dancers.size(), 5u);
    std::set<const Material*> suits;
    for (const auto& dancer : dancers) {
        const auto renderers = dancer->GetComponentsInChildren<MeshRenderer>(true);
        EXPECT_GE(renderers.size(), 10u) << dancer->sceneObject().name();
        for (const auto& r : renderers)
            if (Resources::PathOf(*r->sharedMaterial()).find("Dancer") != std::string::npos)
                suits.insert(r->sharedMaterial().get());
    }
    EXPECT_EQ(suits.size(), 5u);

    std::set<const FxView*> played;
    float widest = 0;  // how far the part-3 dancers got from the centre
    int thrown = 0;
    SceneObject* d31 = scene().Find("Dancers/Part3/dancer3_1");
    ASSERT_NE(d31, nullptr);
    for (int frame = 0; frame < 1700; ++frame) {
        Frame();
        for (const auto& view : views)
            if (view->playing())
                played.insert(view.get());
        widest = std::max(widest, -d31->transform().position().x);
        int now = 0;
        for (const auto& shooter : scene().FindObjectsOfType<PropShooter>())
            now += static_cast<int>(shooter->GetComponentsInChildren<Rigidbody>().size());
        thrown = std::max(thrown, now);
    }
    EXPECT_EQ(played.size(), 6u) << "every effect played";
    EXPECT_NEAR(widest, 2.6f, 1e-3f) << "the slide ends 2 m out from x = -0.6";
    EXPECT_NEAR(d31->transform().position().x, -0.6f, 1e-3f) << "and back";
    EXPECT_GT(thrown, 10);
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

}  // namespace
