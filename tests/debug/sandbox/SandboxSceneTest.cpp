// The physics sandbox scene runs headless: the stack settles, the paddle knocks it over and the
// trigger zone logs what passes through it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "platform/assets/Resources.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

class SandboxScene : public sgtest::EngineTest {};

TEST_F(SandboxScene, SettlesKnocksAndLogsContacts) {
    ASSERT_TRUE(LoadScene("Scenes/Sandbox", scene())) << log.Dump();
    SceneObject* bottom = scene().Find("Box0");
    SceneObject* top = scene().Find("Box3");
    ASSERT_TRUE(bottom && top);
    // 1.5 s: before the paddle (from x = -6 at 2 m/s, 0.5 thick) reaches the stack at x ≈ 0.
    Frames(90);
    EXPECT_NEAR(bottom->transform().position().y, 0.5f, 0.03f) << "the bottom box rests on the floor";
    EXPECT_NEAR(top->transform().position().y, 3.5f, 0.1f) << "the stack stands";
    Frames(510);
    EXPECT_TRUE(log.HasInfo("[Sandbox] Paddle collision enter Box0")) << log.Dump();
    EXPECT_TRUE(log.HasInfo("[Sandbox] TriggerZone trigger enter Paddle"));
    EXPECT_TRUE(log.HasInfo("[Sandbox] TriggerZone trigger exit Paddle"));
    EXPECT_GT(bottom->transform().position().x, 1.0f) << "knocked along the paddle's way";
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
    if (getenv("SG_DUMP"))
        std::cerr << log.Dump();
}

}  // namespace
