// The render sandbox scene runs headless: the board shows the shadow camera's texture, the debug
// lines are drawn, the arms swing mirror-wise, and the shadow texture goes with the driver.

#include "samples/sandbox/RenderSandbox.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/world/ShadowCamera.h"
#include "game/world/SilhouetteView.h"
#include "platform/assets/Resources.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

class RenderSandboxScene : public sgtest::EngineTest {};

TEST_F(RenderSandboxScene, ShowsTheShadowSwingsTheArmsAndDisposesTheTexture) {
    ASSERT_TRUE(LoadScene("Scenes/RenderSandbox", scene())) << log.Dump();
    Frames(30);
    Ref<ShadowCamera> shadow = scene().Find("Shadow Camera")->GetComponent<ShadowCamera>();
    ASSERT_TRUE(shadow && shadow->shadowTexture());
    Ref<MeshRenderer> board = scene().Find("Silhouette Board/Surface")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->sharedMaterial()->GetTexture(SilhouetteView::ShadowTex) == shadow->shadowTexture());
    EXPECT_GT(scene().Find("Debug Lines")->transform().childCount(), 0) << "lines and dots drawn at start";

    // After 30 frames of 1/60 s: swing = sin(2 · 0.5) · 50 = 42.074°, so the left arm stands at
    // −30 + 42.074 = 12.074° and the right one at 30 − 42.074 = −12.074° (347.926°).
    EXPECT_NEAR(scene().Find("Figure/LeftArm")->transform().localEulerAngles().z, 12.074f, 0.01f);
    EXPECT_NEAR(scene().Find("Figure/RightArm")->transform().localEulerAngles().z, 347.926f, 0.01f);

    Ref<RenderTexture> texture = shadow->shadowTexture();
    DestroyImmediate(scene().Find("Sandbox"));
    Frame();  // the texture goes at the end of the frame
    EXPECT_FALSE(texture) << "the driver disposes the shadow texture with it";
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

}  // namespace
