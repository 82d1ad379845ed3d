// The button's tint follows its state through real gestures: pressed while a press is held on
// it, disabled when it or a canvas group above it is not interactable; a click (press and
// release on it) reaches the wired receivers, then onClick.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "tests/support/PointerTest.h"
#include "tests/support/SetFields.h"

namespace {

using namespace platform;

// Writes what a wired click reached, in order.
class ClickLog final : public Behaviour, public IButtonClickReceiver {
public:
    // The trailing space keeps entries apart, as in "first second ". The record pointer is used
    // unchecked, so it must be set before a click arrives.
    void OnClick() override { (*record) += name + " "; }
    std::string* record = nullptr;
    std::string name;
};

// These repeat the colours in the JSON given to SetFields below; the tests compare the image with
// them, so both places must change together.
const Color kNormal(0.2f, 0.4f, 0.9f, 1);
const Color kPressed(0.1f, 0.2f, 0.5f, 1);
const Color kDisabled(0.5f, 0.5f, 0.5f, 0.5f);

class ButtonTest : public sgtest::PointerTest {
protected:
    // A 200 x 100 button at (100, 100) tinting its image, with two wired receivers (a reference
    // without a component type names the first behaviour of its object: the ClickLog).
    ButtonTest()
        : panel(AddArea(AddCanvas(), "Panel", 0, 0, 810, 1755)),
          object(AddArea(panel, "Button", 100, 100, 300, 200)) {
        image = &object.AddComponent<Image>();
        // Must be added before the Button, because the wired reference "b" names no component and
        // takes the object's first behaviour.
        first = &object.AddComponent<ClickLog>();
        second = &panel.AddComponent<ClickLog>();
        // Both receivers and onClick append to one string, so its text shows the order of delivery
        // as well as the number of calls.
        first->record = second->record = &clicks;
        first->name = "first";
        second->name = "second";
        button = &object.AddComponent<Button>();
        EXPECT_TRUE(sgtest::SetFields(*button, R"({
            "_targetGraphic": {"ref": "b", "component": "Image"},
            "_normalColor": [0.2, 0.4, 0.9, 1], "_pressedColor": [0.1, 0.2, 0.5, 1],
            "_disabledColor": [0.5, 0.5, 0.5, 0.5],
            "_onClick": [{"ref": "b"}, {"ref": "p"}]})",
                                      {{"b", &object}, {"p", &panel}}));
        button->onClick = [this] { clicks += "code "; };
        Frame();
    }

    // The declaration order matters: members are initialised in this order, and the button's area
    // is added under panel.
    SceneObject& panel;
    SceneObject& object;
    Image* image = nullptr;
    ClickLog* first = nullptr;
    ClickLog* second = nullptr;
    Button* button = nullptr;
    std::string clicks;
};

TEST_F(ButtonTest, TheTintFollowsTheGestureAndAClickReachesEveryReceiverInOrder) {
    struct Row {
        const char* name;
        // A lambda without captures converts to this plain function pointer, which is why the test
        // is passed in as an argument.
        void (*act)(ButtonTest&);
        Button::State state;
        Color tint;
        const char* clicks;
    };
    // The rows are steps of one sequence, not separate cases: each starts from the state the row
    // before it left, and clicks holds everything written so far.
    const Row rows[] = {
        {"idle", [](ButtonTest&) {}, Button::State::Normal, kNormal, ""},
        {"pressed",
         [](ButtonTest& t) {
             t.Down({200, 150});
         },
         Button::State::Pressed, kPressed, ""},
        {"held", [](ButtonTest&) {}, Button::State::Pressed, kPressed, ""},
        {"released on it",
         [](ButtonTest& t) {
             t.Up({200, 150});
         },
         Button::State::Normal, kNormal, "first second code "},
        {"pressed again",
         [](ButtonTest& t) {
             t.Down({120, 120});
         },
         Button::State::Pressed, kPressed, "first second code "},
        {"dragged off and released",
         [](ButtonTest& t) {
             // This point is outside the button's 100 to 300 by 100 to 200 area. The button is
             // back to Normal while the pointer is still down, and the release in the next row
             // adds no click.
             t.Move({600, 800});
         },
         Button::State::Normal, kNormal, "first second code "},
        {"released away",
         [](ButtonTest& t) {
             t.Up({600, 800});
         },
         Button::State::Normal, kNormal, "first second code "},
    };
    for (const Row& row : rows) {
        row.act(*this);
        Frame();
        EXPECT_EQ(button->state(), row.state) << row.name;
        EXPECT_EQ(image->color(), row.tint) << row.name;
        EXPECT_EQ(clicks, row.clicks) << row.name;
    }
}

TEST_F(ButtonTest, ADisabledButtonTakesNoClickWhetherItOrAGroupAboveSwitchesItOff) {
    const struct {
        const char* name;
        bool buttonOn, groupOn;
    } rows[] = {{"button off", false, true}, {"group off", true, false}};
    for (const auto& row : rows) {
        clicks.clear();
        button->interactable(row.buttonOn);
        // The group sits on the panel, so switching it off has to reach the button from above.
        // Each row adds a group of its own and destroys it at the end, which keeps it from
        // affecting the next row.
        CanvasGroup& group = panel.AddComponent<CanvasGroup>();
        group.interactable(row.groupOn);
        Frame();
        EXPECT_EQ(button->state(), Button::State::Disabled) << row.name;
        EXPECT_EQ(image->color(), kDisabled) << row.name;
        Down({200, 150});
        Frame();
        EXPECT_EQ(image->color(), kDisabled) << row.name << ": no pressed tint";
        Up({200, 150});
        Frame();
        EXPECT_EQ(clicks, "") << row.name;
        DestroyImmediate(group);
        // Together with removing the group this undoes whichever of the two switches the row used,
        // before the check that the normal tint returns.
        button->interactable(true);
        Frame();
        EXPECT_EQ(image->color(), kNormal) << row.name << ": back on";
    }
}

TEST_F(ButtonTest, AWiredTargetThatTakesNoClicksIsReportedAndTheOthersStillHearIt) {
    // The panel now has a Button beside its ClickLog. Naming the component in the reference picks
    // that Button, which is a behaviour but does not receive clicks.
    Behaviour& plain = panel.AddComponent<Button>();
    // Replaces the wiring made in the constructor. The target that cannot take the click comes
    // first, so "first" in the result shows that delivery went on past it; "second" is missing
    // because nothing refers to the panel's ClickLog any more.
    ASSERT_TRUE(sgtest::SetFields(*button, R"({"_onClick": [{"ref": "p", "component": "Button"},
                                                 {"ref": "b"}]})",
                                  {{"b", &object}, {"p", &panel}}));
    (void)plain;
    Down({200, 150});
    Frame();
    Up({200, 150});
    Frame();
    EXPECT_EQ(clicks, "first code ");
    EXPECT_TRUE(log.HasError("[Button] click of 'Button' not delivered: 'Panel' has no click receiver"))
        << log.Dump();
}

}  // namespace
