#include <gtest/gtest.h>

#include "game/world/ShadowCamera.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "tests/platform/render/RenderFixture.h"
#include "tests/support/SetFields.h"

namespace sgtest {
namespace {

using namespace platform;

// The shadow camera sees only layer 8 and draws it flat black over a transparent background, so
// the texture's alpha is the silhouette. A cube is moved after the copy: the copy must keep the
// old picture while the live texture follows.
class ShadowCaptureTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped())
            return;
        Camera& cam = AddCamera({0, 0, -10}, Color(0, 0, 0, 0), true);
        cam.cullingMask(1 << 8);
        cam.orthographicSize(2);  // 128 px per unit on 512 px
        cam.SetReplacementColor(Color(0, 0, 0, 1));
        shadow = &cam.sceneObject().AddComponent<ShadowCamera>();
        SetFields(*shadow, R"({"_camera": {"ref": "cam"}})", {{"cam", &cam.sceneObject()}});
        cube = &AddShape(PrimitiveType::Cube, {-1, 0, 0}, Color::white());
        cube->layer(8);
        AddCamera({0, 0, -10}, Color::black()).cullingMask(0);
        shadow->Initialize();
    }
    static float Alpha(Texture2D& t, int x, int y) { return t.GetPixel(x, y).a; }

    ShadowCamera* shadow = nullptr;
    SceneObject* cube = nullptr;
};

TEST_F(ShadowCaptureTest, StillCopyKeepsThePoseOfTheHitWhileTheLiveTextureMoves) {
    Draw();
    Ref<Texture2D> imprint = shadow->Copy();
    // Cube at x = -1: centre pixel 256 - 128 = 128, spanning 64..192.
    EXPECT_NEAR(Alpha(*imprint, 128, 256), 1.0f, 0.01f);
    EXPECT_NEAR(Alpha(*imprint, 384, 256), 0.0f, 0.01f);

    cube->transform().position({1, 0, 0});
    for (int i = 0; i < 5; ++i)
        Draw();
    EXPECT_NEAR(Alpha(*imprint, 128, 256), 1.0f, 0.01f) << "later frames do not change the copy";
    EXPECT_NEAR(Alpha(*imprint, 384, 256), 0.0f, 0.01f);

    Ref<Texture2D> later = shadow->Copy();
    EXPECT_NEAR(Alpha(*later, 128, 256), 0.0f, 0.01f) << "the live texture follows the cube";
    EXPECT_NEAR(Alpha(*later, 384, 256), 1.0f, 0.01f);
}

TEST_F(ShadowCaptureTest, CopyOnTheGpuStaysStillToo) {
    // Sample the imprint through a material after the live texture has changed: what the walls show.
    Draw();
    Ref<Texture2D> imprint = shadow->Copy();
    cube->transform().position({1, 0, 0});
    Draw();
    Camera& viewer = AddCamera({0, 0, -10}, Color(0, 0, 1, 1), true);
    viewer.orthographicSize(0.5f);
    viewer.cullingMask(1 << 3);
    viewer.depth(5);
    SceneObject& quad = AddShape(PrimitiveType::Quad, {0, 0, 0}, Color::white(), "Engine/Transparent");
    quad.layer(3);
    quad.GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture(imprint);
    Draw();
    // The quad fills the screen; the imprint's left half is the black silhouette, its right half clear.
    EXPECT_TRUE(SameRgb(Color(0, 0, 0), ScreenPixel(16, 32)));
    EXPECT_TRUE(SameRgb(Color(0, 0, 1), ScreenPixel(48, 32)));
}

}  // namespace
}  // namespace sgtest
