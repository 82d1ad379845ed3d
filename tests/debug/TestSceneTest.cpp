/*
 * Checks how a test scene hands a spot light's data and depth texture to a material. The fixture
 * wires a light, a camera and a debug image into the component through its serialized fields. Init
 * creates the depth texture and gives it to the camera and the image, Dispose takes it away, and
 * the frame update writes direction, position and texture into the material when it is enabled.
 * The tests call Init and Dispose themselves, so the update can also be seen without a texture.
 */
#include "debug/TestScene.h"

#include <gtest/gtest.h>

#include "platform/assets/Resources.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SetFields.h"

namespace {

using namespace platform;

class TestSceneTest : public sgtest::EngineTest {
protected:
    TestScene& Make(bool enableUpdate) {
        // One object carries both the light and the camera, so the depth is rendered from the
        // light's own position and direction.
        Ref<SceneObject> spot = SceneObject::Create("Spot");
        light = Ref<Light>(&spot->AddComponent<Light>());
        light->type(LightType::Spot);
        camera = Ref<Camera>(&spot->AddComponent<Camera>());
        Ref<SceneObject> image = SceneObject::Create("DebugImage");
        imageRenderer = Ref<MeshRenderer>(&image->AddComponent<MeshRenderer>());
        imageRenderer->sharedMaterial(Resources::Load<Material>("Materials/Debug/DepthView"));
        TestScene& ts = SceneObject::Create("TestScene")->AddComponent<TestScene>();
        sgtest::SetFields(ts,
                          std::string(R"({"_spotLight": {"ref": "spot"}, "_lightCamera": {"ref": "spot"},
                                          "_debugImage": {"ref": "image"},
                                          "_godRayMaterial": {"asset": "Materials/Debug/LightShaft"},
                                          "_enableUpdateMaterial": )") +
                              (enableUpdate ? "true" : "false") + "}",
                          {{"spot", spot.get()}, {"image", image.get()}});
        // Loads the same asset that _godRayMaterial refers to, so the tests can read here what the
        // component writes.
        material = Resources::Load<Material>("Materials/Debug/LightShaft");
        return ts;
    }

    Ref<Light> light;
    Ref<Camera> camera;
    Ref<MeshRenderer> imageRenderer;
    Ref<Material> material;
};

TEST_F(TestSceneTest, InitTwiceLeavesOnlyTheSecondDepthTexture) {
    TestScene& ts = Make(true);
    // A baseline is taken because other render textures may be alive already; after two calls of
    // Init just one more may exist.
    const int before = RenderTexture::instanceCount();
    ts.Init();
    Ref<RenderTexture> first = ts.depthTexture();
    ts.Init();
    Ref<RenderTexture> second = ts.depthTexture();
    // The Ref turns false once its object is destroyed, although the variable still holds it.
    EXPECT_FALSE(first) << "the first texture is destroyed at once";
    ASSERT_TRUE(second);
    EXPECT_EQ(RenderTexture::instanceCount(), before + 1);
    EXPECT_TRUE(second->isDepthFormat());
    EXPECT_EQ(second->width(), 512);
    EXPECT_EQ(second->height(), 512);
    EXPECT_TRUE(camera->targetTexture() == second);
    EXPECT_EQ(camera->depthTextureMode(), DepthTextureMode::Depth);
    EXPECT_TRUE(imageRenderer->sharedMaterial()->mainTexture() == second);
}

TEST_F(TestSceneTest, DisposeWithoutInitDoesNothingAndAfterInitClearsTheTarget) {
    TestScene& ts = Make(true);
    // Dispose has to cope with a texture that was not created yet; this call must leave no error
    // in the log.
    ts.Dispose();
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
    ts.Init();
    ts.Dispose();
    EXPECT_FALSE(ts.depthTexture());
    EXPECT_FALSE(camera->targetTexture());
}

TEST_F(TestSceneTest, DisabledUpdateNeverTouchesTheMaterial) {
    Make(false);
    // The number of stored values catches a write under some other property too, which the three
    // lookups below would miss.
    const std::size_t before = material->values().size();
    Frames(3);
    EXPECT_EQ(material->values().size(), before);
    EXPECT_EQ(material->Find(TestScene::LightDir), nullptr);
    EXPECT_EQ(material->Find(TestScene::LightPos), nullptr);
    EXPECT_EQ(material->Find(TestScene::LightDepthTex), nullptr);
}

TEST_F(TestSceneTest, SpotStraightDownWithThirtyDegreeConeGivesLightDir) {
    TestScene& ts = Make(true);
    light->transform().position({1, 5, 2});
    // 90 degrees about x turn the forward axis from +z to -y, hence (0, -1, 0). The w component
    // carries the spot angle in degrees, 30 here, and w of the position stays 0.
    light->transform().eulerAngles({90, 0, 0});
    light->spotAngle(30);
    ts.Init();
    Frame();
    Vector4 dir = material->GetVector(TestScene::LightDir);
    EXPECT_NEAR(dir.x, 0, 1e-5f);
    EXPECT_NEAR(dir.y, -1, 1e-5f);
    EXPECT_NEAR(dir.z, 0, 1e-5f);
    EXPECT_FLOAT_EQ(dir.w, 30);
    EXPECT_EQ(material->GetVector(TestScene::LightPos), Vector4(1, 5, 2, 0));
    EXPECT_TRUE(material->GetTexture(TestScene::LightDepthTex) == ts.depthTexture());
}

TEST_F(TestSceneTest, WithoutDepthTextureTheUpdateStillRunsAndPassesNone) {
    Make(true);
    Frame();
    // Find tells a property that was written from one that is absent, so this proves that the
    // update ran; the empty texture alone would not.
    EXPECT_NE(material->Find(TestScene::LightPos), nullptr);
    EXPECT_FALSE(material->GetTexture(TestScene::LightDepthTex));
}

TEST(TestSceneIds, IdsAreThoseOfThePropertyNames) {
    EXPECT_EQ(TestScene::LightDir, Shader::PropertyToID("_LightDir"));
    EXPECT_EQ(TestScene::LightPos, Shader::PropertyToID("_LightPos"));
    EXPECT_EQ(TestScene::LightDepthTex, Shader::PropertyToID("_LightDepthTex"));
}

}  // namespace
