// A button view on a real button, tapped through the event system: a click runs the action
// given to Initialize, the latest one only, and nothing before Initialize.

#include <gtest/gtest.h>

#include "kit/views/ui/ButtonView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/support/PointerTest.h"
#include "tests/support/SetFields.h"

namespace {

using namespace platform;
using Corvix::Scripts::Views::Ui::ButtonView;

class ButtonViewTest : public sgtest::PointerTest {
protected:
    // A 200 x 100 button at (100, 100) whose click is wired to the view, as the scene wires it.
    ButtonViewTest() : object(AddArea(AddCanvas(), "Button", 100, 100, 300, 200)) {
        object.AddComponent<Image>();
        Button& button = object.AddComponent<Button>();
        view = &object.AddComponent<ButtonView>();
        EXPECT_TRUE(sgtest::SetFields(button, R"({"_onClick": [{"ref": "b", "component": "ButtonView"}]})",
                                      {{"b", &object}}));
        EXPECT_TRUE(sgtest::SetFields(*view, R"({"_button": {"ref": "b"}})", {{"b", &object}}));
    }
    void Tap(Vector2 p) {
        Down(p);
        Frame();
        Up(p);
        Frame();
    }

    SceneObject& object;
    ButtonView* view = nullptr;
};

TEST_F(ButtonViewTest, AClickRunsTheLatestActionOnce) {
    int first = 0, second = 0;
    Tap({200, 150});
    EXPECT_EQ(log.CountErrors(), 0) << "a click before Initialize does nothing, quietly: " << log.Dump();

    view->Initialize([&] { ++first; });
    Tap({200, 150});
    EXPECT_EQ(first, 1);
    view->Initialize([&] { ++second; });
    Tap({200, 150});
    Tap({50, 150});  // beside the button
    EXPECT_EQ(first, 1) << "replaced";
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(view->button());
}

TEST_F(ButtonViewTest, AnActionMayReplaceItselfWhileItRuns) {
    int calls = 0;
    view->Initialize([&] {
        ++calls;
        view->Initialize(nullptr);
    });
    Tap({200, 150});
    Tap({200, 150});
    EXPECT_EQ(calls, 1);
}

}  // namespace
