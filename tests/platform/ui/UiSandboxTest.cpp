#include <gtest/gtest.h>

#include "platform/assets/Resources.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

namespace sgtest {
namespace {

using namespace platform;

// The shipped sandbox loads and runs clean: every text finds the font, the preview camera gets
// the raw image's texture, and the whole canvas is laid out for the phone.
TEST_F(UiTest, SandboxSceneLoadsAndRunsWithoutErrors) {
    ASSERT_TRUE(LoadScene("Scenes/UiSandbox", scene())) << log.Dump();
    Frames(3);
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
    SceneObject* canvas = scene().Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), 2.0f, 1e-5f) << "810 wide for 405";
    EXPECT_GE(canvas->GetComponentsInChildren<Text>().size(), 10u);
    SceneObject* preview = scene().Find("Canvas/Preview");
    ASSERT_NE(preview, nullptr);
    Ref<RawImage> raw = preview->GetComponent<RawImage>();
    ASSERT_TRUE(raw);
    EXPECT_TRUE(raw->texture());
    EXPECT_TRUE(scene().Find("Preview Camera")->GetComponent<Camera>()->targetTexture() == raw->texture());
    // 200 x 150 units at the phone's scale of 2.
    EXPECT_EQ(raw->texture()->width(), 400);
    EXPECT_EQ(raw->texture()->height(), 300);
    // The title bar spans the screen's top 70 units = 140 pixels.
    const platform::Rect bar = WorldRect(*scene().Find("Canvas/Title Bar"));
    EXPECT_NEAR(bar.x, 0, 1e-2f);
    EXPECT_NEAR(bar.width, 810, 1e-2f);
    EXPECT_NEAR(bar.y + bar.height, 1755, 1e-2f);
    EXPECT_NEAR(bar.height, 140, 1e-2f);
}

}  // namespace
}  // namespace sgtest
