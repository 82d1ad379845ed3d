/*
 * Checks which material a SilhouetteView gives the shadow texture to when Initialize searches the
 * renderers below its board. MakeBoard builds the board from a list of shader names, and each test
 * then looks for the texture in the materials it kept. A board with no matching renderer is a
 * normal case and must log no error.
 */
#include "game/world/SilhouetteView.h"

#include <gtest/gtest.h>

#include "platform/core/ObjectRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace platform;

class SilhouetteViewTest : public sgtest::EngineTest {
protected:
    // A board object with one child renderer per shader name, in order.
    SilhouetteView& MakeBoard(const std::vector<std::string>& shaders) {
        Ref<SceneObject> board = SceneObject::Create("Board");
        for (auto& s : shaders) {
            Ref<SceneObject> child = SceneObject::Create("Part");
            child->transform().SetParent(&board->transform());
            Ref<Material> m = New<Material>(Shader::Find(s));
            // Assigned as the shared material, so materials[i] is the very object the renderer
            // uses and a texture set on it can be seen from the test.
            child->AddComponent<MeshRenderer>().sharedMaterial(m);
            // materials and parts grow together, so index i in both belongs to shader name i.
            materials.push_back(m);
            parts.push_back(child);
        }
        return board->AddComponent<SilhouetteView>();
    }
    std::vector<Ref<Material>> materials;
    std::vector<Ref<SceneObject>> parts;
    Ref<RenderTexture> shadow = New<RenderTexture>(512, 512, 1);
};

TEST_F(SilhouetteViewTest, PutsTheShadowOnTheFirstSilhouetteSharedMaterial) {
    SilhouetteView& view = MakeBoard({"Engine/Lit", "App/Silhouette", "App/Silhouette"});
    view.Initialize(shadow);
    EXPECT_FALSE(materials[0]->GetTexture(SilhouetteView::ShadowTex));
    EXPECT_TRUE(materials[1]->GetTexture(SilhouetteView::ShadowTex) == shadow);
    EXPECT_FALSE(materials[2]->GetTexture(SilhouetteView::ShadowTex)) << "only the first match is taken";
    EXPECT_FALSE(parts[1]->GetComponent<MeshRenderer>()->hasInstanceMaterial())
        << "the shared asset, not a copy";
}

TEST_F(SilhouetteViewTest, InactiveChildrenAreSkipped) {
    SilhouetteView& view = MakeBoard({"App/Silhouette", "App/Silhouette"});
    // The skipped child would have been the first match. Finding the shadow on material 1 shows
    // that the search goes on past it instead of giving up.
    parts[0]->SetActive(false);
    view.Initialize(shadow);
    EXPECT_FALSE(materials[0]->GetTexture(SilhouetteView::ShadowTex));
    EXPECT_TRUE(materials[1]->GetTexture(SilhouetteView::ShadowTex) == shadow);
}

TEST_F(SilhouetteViewTest, EachInitializeTakesAFreshIdentity) {
    SilhouetteView& view = MakeBoard({"App/Silhouette"});
    view.Initialize(shadow);
    // Kept by value, so the second Initialize cannot change the identity it is compared with.
    Guid first = view.guid();
    view.Initialize(shadow);
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_FALSE(first == view.guid());
    // Running Initialize again must leave the shadow in place, not only renew the identity.
    EXPECT_TRUE(materials[0]->GetTexture(SilhouetteView::ShadowTex) == shadow);
}

TEST_F(SilhouetteViewTest, BoardWithoutSilhouetteRendererQuietlyShowsNothing) {
    SilhouetteView& view = MakeBoard({"Engine/Lit"});
    view.Initialize(shadow);
    EXPECT_FALSE(materials[0]->GetTexture(SilhouetteView::ShadowTex));
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST(SilhouetteViewIds, ShadowTexIsThePropertyIdOfItsName) {
    // The tests above read textures back through ShadowTex, so they would agree with the view even
    // if the id belonged to another property; this ties it to the name.
    EXPECT_EQ(SilhouetteView::ShadowTex, Shader::PropertyToID("_ShadowTex"));
}

}  // namespace
