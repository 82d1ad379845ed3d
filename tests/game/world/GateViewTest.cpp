/*
 * Exercises what a GateView owns. Initialize gives a wall its own copy of a child's GateWall
 * material, a surface for its colliders and a new guid; SetHitSilhouetteTexture puts an imprint on
 * that copy; Dispose or destroying the wall releases both. MakeWall builds the walls and remembers
 * their source materials, child objects and roots, so the tests can show that shared assets and
 * other walls stay untouched.
 */
#include "game/world/GateView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SetFields.h"

namespace {

using namespace platform;

class GateViewTest : public sgtest::EngineTest {
protected:
    // The wall's physics material is found by path below this root, so the root has to be set
    // before MakeWall runs.
    GateViewTest() { Resources::SetRoot(SG_DEFAULT_RESOURCES); }
    ~GateViewTest() override { Resources::UnloadAll(); }

    // A wall with two box colliders and one child renderer per shader name, in order.
    GateView& MakeWall(const std::vector<std::string>& shaders) {
        Ref<SceneObject> wall = SceneObject::Create("Wall");
        wall->AddComponent<BoxCollider>();
        wall->AddComponent<BoxCollider>();
        for (const std::string& s : shaders) {
            Ref<SceneObject> child = SceneObject::Create("Slab");
            child->transform().SetParent(&wall->transform());
            Ref<Material> m = New<Material>(Shader::Find(s));
            child->AddComponent<MeshRenderer>().sharedMaterial(m);
            // shared and parts grow together, one entry per shader, and go on counting across
            // calls: after two walls with one shader each, index 1 is the second wall's slab.
            shared.push_back(m);
            parts.push_back(child);
        }
        GateView& gate = wall->AddComponent<GateView>();
        // This is an EXPECT because the fatal ASSERT macros only work in functions returning void.
        EXPECT_TRUE(sgtest::SetFields(gate, R"({"_wallPhysicMaterial": {"asset": "Physics/Wall"}})"));
        walls.push_back(wall);
        return gate;
    }
    Ref<MeshRenderer> renderer(std::size_t i) { return parts[i]->GetComponent<MeshRenderer>(); }

    std::vector<Ref<Material>> shared;
    std::vector<Ref<SceneObject>> parts;
    std::vector<Ref<SceneObject>> walls;
};

TEST_F(GateViewTest, TakesAnOwnCopyOfTheFirstActiveGateWallMaterial) {
    GateView& gate = MakeWall({"Engine/Lit", "App/GateWall", "App/GateWall", "App/GateWall"});
    // Slab 0 is active but has another shader, and slab 1 has the right shader but is now
    // inactive, so slab 2 is the first to meet both conditions.
    parts[1]->SetActive(false);
    gate.Initialize();
    ASSERT_TRUE(gate.wallMaterial());
    EXPECT_FALSE(renderer(1)->hasInstanceMaterial()) << "inactive children are skipped";
    EXPECT_TRUE(renderer(2)->hasInstanceMaterial());
    EXPECT_TRUE(gate.wallMaterial() == renderer(2)->material());
    EXPECT_FALSE(gate.wallMaterial() == shared[2]) << "a copy, not the shared asset";
    EXPECT_FALSE(renderer(3)->hasInstanceMaterial()) << "only the first match is copied";
    EXPECT_FALSE(renderer(0)->hasInstanceMaterial());
}

TEST_F(GateViewTest, EveryColliderGetsTheWallPhysicsMaterial) {
    GateView& gate = MakeWall({"App/GateWall"});
    gate.Initialize();
    std::vector<Ref<Collider>> colliders = walls[0]->GetComponents<Collider>();
    ASSERT_EQ(colliders.size(), 2u);
    Ref<PhysicMaterial> wallSurface = Resources::Load<PhysicMaterial>("Physics/Wall");
    ASSERT_TRUE(wallSurface);
    for (const Ref<Collider>& c : colliders)
        EXPECT_TRUE(c->sharedMaterial() == wallSurface);
}

TEST_F(GateViewTest, EachInitializeTakesAFreshIdentity) {
    GateView& a = MakeWall({"App/GateWall"});
    GateView& b = MakeWall({"App/GateWall"});
    a.Initialize();
    b.Initialize();
    Guid first = a.guid();
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_FALSE(first == b.guid()) << "identical walls differ";
    // Setting up the same view again must also change its guid, so one remembered from before no
    // longer matches it.
    a.Initialize();
    EXPECT_FALSE(first == a.guid());
}

TEST_F(GateViewTest, ImprintGoesOnThisWallsCopyOnly) {
    GateView& hit = MakeWall({"App/GateWall"});
    GateView& other = MakeWall({"App/GateWall"});
    hit.Initialize();
    other.Initialize();
    Ref<Texture2D> imprint = New<Texture2D>(512, 512);
    hit.SetHitSilhouetteTexture(imprint);
    EXPECT_TRUE(hit.wallMaterial()->GetTexture(GateView::ShadowTex) == imprint);
    EXPECT_FALSE(other.wallMaterial()->GetTexture(GateView::ShadowTex));
    EXPECT_FALSE(shared[0]->GetTexture(GateView::ShadowTex)) << "the shared asset is untouched";
}

TEST_F(GateViewTest, WallsSharingAnImprintReleaseItOnceWithTheirCopies) {
    GateView& a = MakeWall({"App/GateWall"});
    GateView& b = MakeWall({"App/GateWall"});
    a.Initialize();
    b.Initialize();
    Ref<Material> copyA = a.wallMaterial();
    Ref<Material> copyB = b.wallMaterial();
    // Taken before the imprint exists, so equal counts at the end mean it has come and gone.
    const int texturesBefore = Texture2D::instanceCount();
    Ref<Texture2D> imprint = New<Texture2D>(512, 512);
    a.SetHitSilhouetteTexture(imprint);
    b.SetHitSilhouetteTexture(imprint);
    // Both walls hold the same imprint and go in the same frame, so the second release has to cope
    // with the first without logging an error.
    Destroy(walls[0].get());
    Destroy(walls[1].get());
    Frame();
    // A Ref does not keep its object alive: it tests false once the object is destroyed, so these
    // checks show that the imprint and both copies are gone.
    EXPECT_FALSE(imprint);
    EXPECT_FALSE(copyA);
    EXPECT_FALSE(copyB);
    EXPECT_TRUE(shared[0]) << "the shared assets stay";
    EXPECT_EQ(Texture2D::instanceCount(), texturesBefore);
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(GateViewTest, DisposeReleasesCopyAndImprintWhileTheWallStays) {
    GateView& gate = MakeWall({"App/GateWall"});
    gate.Initialize();
    Ref<Material> copy = gate.wallMaterial();
    Ref<Texture2D> imprint = New<Texture2D>(4, 4);
    gate.SetHitSilhouetteTexture(imprint);
    gate.Dispose();
    // The second call must find nothing left to release and log nothing.
    gate.Dispose();
    Frame();
    EXPECT_FALSE(copy);
    EXPECT_FALSE(imprint);
    EXPECT_FALSE(gate.wallMaterial());
    EXPECT_TRUE(walls[0]) << "the wall itself is not the view's to destroy";
    EXPECT_TRUE(shared[0]);
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(GateViewTest, WallWithoutGateWallSurfaceTakesAnImprintQuietly) {
    // Engine/Lit is not the shader the view looks for, so wallMaterial() stays empty and each
    // later call has to manage without it.
    GateView& gate = MakeWall({"Engine/Lit"});
    gate.Initialize();
    EXPECT_FALSE(gate.wallMaterial()) << "no GateWall renderer, no surface";
    EXPECT_FALSE(renderer(0)->hasInstanceMaterial());
    Ref<Texture2D> imprint = New<Texture2D>(4, 4);
    gate.SetHitSilhouetteTexture(imprint);
    EXPECT_FALSE(shared[0]->GetTexture(GateView::ShadowTex));
    gate.Dispose();
    Frame();
    EXPECT_FALSE(imprint) << "the wall still owns the imprint it was given";
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST(GateViewIds, ShadowTexIsThePropertyIdOfItsName) {
    EXPECT_EQ(GateView::ShadowTex, Shader::PropertyToID("_ShadowTex"));
}

}  // namespace
