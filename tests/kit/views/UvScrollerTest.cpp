/*
 * Checks that a component moves a material's texture offset by speed times elapsed time and sets
 * it back to zero when disabled. Make configures a new object and keeps the material it scrolls;
 * the tests then run frames and read the offset from that material.
 */
#include "kit/views/UvScroller.h"

#include <gtest/gtest.h>

#include "platform/assets/Resources.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/SceneObject.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SetFields.h"

namespace {

using namespace platform;
using Corvix::Scripts::Views::UvScroller;

class UvScrollerTest : public sgtest::EngineTest {
protected:
    UvScroller& Make(float speedX, float speedY) {
        Ref<SceneObject> o = SceneObject::Create("Strip");
        UvScroller& s = o->AddComponent<UvScroller>();
        sgtest::SetFields(s, "{\"_speedX\": " + std::to_string(speedX) +
                                 ", \"_speedY\": " + std::to_string(speedY) +
                                 ", \"_material\": {\"asset\": \"Materials/Sandbox/Scroll\"}}");
        // Has to yield the same material object that the component writes to; a separate copy
        // would never show the scrolling.
        material = Resources::Load<Material>("Materials/Sandbox/Scroll");
        return s;
    }
    Ref<Material> material;
};

TEST_F(UvScrollerTest, HalfUnitPerSecondAdvancesOneUnitInTwoSeconds) {
    Make(0.5f, 0);
    Frames(120);  // 2 s at 1/60 s
    EXPECT_NEAR(material->mainTextureOffset().x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(material->mainTextureOffset().y, 0.0f);
}

TEST_F(UvScrollerTest, StartsFromTheMaterialsOffsetAndNeverWraps) {
    material = Resources::Load<Material>("Materials/Sandbox/Scroll");
    // Set before Make so that the scroller finds it as its starting offset. After 1.5 s, x is 0.25
    // + 1.5 x 1 = 1.75 and y is 0.5 - 1.5 x 0.5 = -0.25, neither wrapped into 0 to 1.
    material->mainTextureOffset({0.25f, 0.5f});
    Make(1, -0.5f);
    Frames(90);  // 1.5 s
    EXPECT_NEAR(material->mainTextureOffset().x, 1.75f, 1e-4f);
    EXPECT_NEAR(material->mainTextureOffset().y, -0.25f, 1e-4f);
}

TEST_F(UvScrollerTest, DisablingResetsTheOffsetAndReEnablingContinues) {
    UvScroller& s = Make(0.5f, 0);
    Frames(60);
    s.enabled(false);
    EXPECT_EQ(material->mainTextureOffset(), Vector2(0, 0));
    // Time spent disabled must not count: if it did, the offset after re-enabling would end at 1.5
    // instead of 1.
    Frames(60);
    EXPECT_EQ(material->mainTextureOffset(), Vector2(0, 0));
    s.enabled(true);
    Frames(60);
    EXPECT_NEAR(material->mainTextureOffset().x, 1.0f, 1e-4f) << "0.5 before the pause plus 0.5 after";
}

}  // namespace
