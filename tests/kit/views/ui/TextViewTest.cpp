/*
 * Checks that a message given to a TextView reaches the Text component behind its `_text` field,
 * empty messages included, and that a view with no such field set logs an error naming its scene
 * object.
 */
#include <gtest/gtest.h>

#include "kit/views/ui/TextView.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SetFields.h"

namespace {

using namespace platform;
using Corvix::Scripts::Views::Ui::TextView;

class TextViewTest : public sgtest::EngineTest {};

TEST_F(TextViewTest, SetMessageReplacesTheTextOfItsElement) {
    SceneObject& o = scene().CreateObjectWith<RectTransform>("Label");
    Text& text = o.AddComponent<Text>();
    text.text("before");
    TextView& view = o.AddComponent<TextView>();
    // The key "t" stands for the scene object, not its Text component. The assertions below then
    // read the Text on that object.
    ASSERT_TRUE(sgtest::SetFields(view, R"({"_text": {"ref": "t"}})", {{"t", &o}}));
    view.SetMessage("Level 3\ncleared");
    EXPECT_EQ(text.text(), "Level 3\ncleared");
    view.SetMessage("");
    EXPECT_EQ(text.text(), "");
}

TEST_F(TextViewTest, WithoutATextElementItLogsNamingTheView) {
    TextView& view = scene().CreateObject("Orphan").AddComponent<TextView>();
    view.SetMessage("lost");
    EXPECT_TRUE(log.HasError("[TextView] message of 'Orphan' not shown")) << log.Dump();
}

}  // namespace
