/*
 * Follows the texture a ShadowCamera renders into through its life: Initialize makes it, Copy
 * reads it out, Dispose destroys it. The fixture puts a Camera and a ShadowCamera on one object
 * but leaves Initialize to the tests, so one of them can call Dispose without it. Instance counts
 * taken before and after a step show which textures it made or left behind.
 */
#include "game/world/ShadowCamera.h"

#include <gtest/gtest.h>

#include "platform/core/ObjectRegistry.h"
#include "platform/core/SceneObject.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SetFields.h"

namespace {

using namespace platform;

class ShadowCameraTest : public sgtest::EngineTest {
protected:
    ShadowCameraTest() {
        Ref<SceneObject> o = SceneObject::Create("ShadowCam");
        camera = Ref<Camera>(&o->AddComponent<Camera>());
        shadow = &o->AddComponent<ShadowCamera>();
        // The reference names the object that carries both components, and it has to be set before
        // Initialize hooks the camera up to the texture.
        sgtest::SetFields(*shadow, R"({"_camera": {"ref": "cam"}})", {{"cam", o.get()}});
    }
    Ref<Camera> camera;
    ShadowCamera* shadow = nullptr;
};

TEST_F(ShadowCameraTest, InitializeMakesTheCameraRenderInto512SquareTexture) {
    int before = RenderTexture::instanceCount();
    shadow->Initialize();
    Ref<RenderTexture> tex = shadow->shadowTexture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 512);
    EXPECT_EQ(tex->height(), 512);
    EXPECT_GT(tex->depth(), 0);
    EXPECT_FALSE(tex->isDepthFormat());
    EXPECT_TRUE(camera->targetTexture() == tex);
    EXPECT_EQ(RenderTexture::instanceCount(), before + 1);
}

TEST_F(ShadowCameraTest, ManyCopiesLeaveExactlyOneShadowTexture) {
    shadow->Initialize();
    Ref<RenderTexture> tex = shadow->shadowTexture();
    // Counted after Initialize, so the shadow texture is in the baseline and one render texture
    // left behind by a copy would already fail the test.
    const int rendersBefore = RenderTexture::instanceCount();
    const int copiesBefore = Texture2D::instanceCount();
    std::vector<Ref<Texture2D>> copies;
    for (int i = 0; i < 20; ++i) {
        copies.push_back(shadow->Copy());
        Frame();
    }
    EXPECT_EQ(RenderTexture::instanceCount(), rendersBefore);
    EXPECT_TRUE(shadow->shadowTexture() == tex);
    EXPECT_EQ(Texture2D::instanceCount(), copiesBefore + 20) << "each copy is a new texture the caller owns";
    for (auto& c : copies) {
        EXPECT_EQ(c->width(), 512);
        EXPECT_EQ(c->height(), 512);
        EXPECT_GT(c->mipmapCount(), 1);
    }
    EXPECT_FALSE(copies[0] == copies[1]);
    EXPECT_FALSE(RenderTexture::active()) << "the active target is restored";
}

TEST_F(ShadowCameraTest, CopyRestoresTheActiveTargetItFound) {
    shadow->Initialize();
    Ref<RenderTexture> other = New<RenderTexture>(8, 8, 0);
    // A target that is neither null nor the shadow texture: resetting to null would pass the test
    // above but not this one.
    RenderTexture::active(other);
    shadow->Copy();
    EXPECT_TRUE(RenderTexture::active() == other);
    // The active target is static state and would otherwise outlast this test.
    RenderTexture::active(nullptr);
}

TEST_F(ShadowCameraTest, DisposeDestroysTheShadowTextureOnce) {
    shadow->Initialize();
    Ref<RenderTexture> tex = shadow->shadowTexture();
    shadow->Dispose();
    shadow->Dispose();
    Frame();
    // A Ref tests false once its object is destroyed, even though tex itself was never reset.
    EXPECT_FALSE(tex);
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(ShadowCameraTest, DisposeBeforeInitializeDoesNothing) {
    shadow->Dispose();
    Frame();
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

}  // namespace
