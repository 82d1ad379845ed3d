/*
 * Draws into render textures and copies the result back to the CPU with ReadPixels. The static
 * RenderTexture::active chooses what ReadPixels reads: the bound texture, or the screen when it is
 * null. The tests therefore draw first, set the active target, copy, and then check single pixels
 * or the log. Tests that bind a texture put null back afterwards, so that later reads do not pick
 * it up.
 */
#include <gtest/gtest.h>

#include "platform/core/ObjectRegistry.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/render/RenderFixture.h"

namespace sgtest {
namespace {

using namespace platform;

TEST_F(RenderTest, CameraIntoRenderTextureReadsBackWithReadPixels) {
    Ref<RenderTexture> rt = New<RenderTexture>(32, 32, 24);
    Camera& cam = AddCamera({0, 0, -10}, Color(1, 0, 0, 1), true);
    cam.orthographicSize(2);  // 8 px per unit on 32 px
    cam.targetTexture(rt);
    Camera& screen = AddCamera({0, 0, -10}, Color(0, 0, 1, 1));
    // An empty mask keeps the cube out of this view, so a green pixel on the screen could only
    // have leaked from the texture camera.
    screen.cullingMask(0);
    AddShape(PrimitiveType::Cube, {0, 0, 0}, Color(0, 1, 0, 1));
    Draw();

    Ref<Texture2D> copy = New<Texture2D>(32, 32, TextureFormat::RGBA32, false);
    // Must be set before ReadPixels; otherwise the copy would come from the blue screen.
    RenderTexture::active(rt);
    copy->ReadPixels(Rect(0, 0, 32, 32), 0, 0);
    copy->Apply();
    RenderTexture::active(nullptr);

    // The unit cube is 8 px wide around the centre, 16 - 4 to 16 + 4, so (16, 16) is well inside
    // and the two corner samples below are well outside.
    EXPECT_TRUE(SameRgb(Color(0, 1, 0), copy->GetPixel(16, 16)));  // the cube spans 12..20
    EXPECT_TRUE(SameRgb(Color(1, 0, 0), copy->GetPixel(2, 2)));
    EXPECT_TRUE(SameRgb(Color(1, 0, 0), copy->GetPixel(29, 29)));
    // The screen camera drew only its own clear colour.
    EXPECT_TRUE(SameRgb(Color(0, 0, 1), ScreenPixel(32, 32)));
}

TEST_F(RenderTest, ReadPixelsWithoutActiveTargetReadsTheScreen) {
    AddCamera({0, 0, -10}, Color(0, 1, 1, 1));
    Draw();
    Ref<Texture2D> copy = New<Texture2D>(8, 8, TextureFormat::RGBA32, false);
    RenderTexture::active(nullptr);
    // The 8 by 8 block from (10, 10) ends at 18, inside the 64 by 64 screen, and lands at the
    // texture's own origin.
    copy->ReadPixels(Rect(10, 10, 8, 8), 0, 0);
    EXPECT_TRUE(SameRgb(Color(0, 1, 1), copy->GetPixel(4, 4)));
}

TEST_F(RenderTest, DepthFormatTargetHoldsDepthAndRefusesColourRead) {
    Ref<RenderTexture> depth = New<RenderTexture>(16, 16, 8, RenderTextureFormat::Depth);
    Camera& cam = AddCamera({0, 0, -10}, Color::black());
    cam.depthTextureMode(DepthTextureMode::Depth);
    cam.targetTexture(depth);
    AddShape(PrimitiveType::Cube, {0, 0, 0}, Color::white());
    Draw();
    EXPECT_TRUE(depth->IsCreated());
    EXPECT_NE(depth->BindableName(), 0u);

    Ref<Texture2D> copy = New<Texture2D>(16, 16);
    RenderTexture::active(depth);
    copy->ReadPixels(Rect(0, 0, 16, 16), 0, 0);
    RenderTexture::active(nullptr);
    // The refusal is expected as a logged error, so the test looks in the log and not at the
    // pixels of the copy.
    EXPECT_TRUE(log.HasError("has no colour to read")) << log.Dump();
}

}  // namespace
}  // namespace sgtest
