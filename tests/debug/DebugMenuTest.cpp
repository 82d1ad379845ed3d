// The shipped debug menu template under a canvas: closed after Initialize, opened by the
// password on the screen keypad, closed by its close button, and its other button opens the
// ad SDK's mediation debugger.

#include <gtest/gtest.h>

#include <string>

#include "ads/AdManager.h"
#include "debug/DebugMenu.h"
#include "kit/views/ui/ButtonView.h"
#include "platform/core/Scene.h"
#include "platform/sdk/AdMediation.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/PointerTest.h"

namespace {

using namespace platform;
using Corvix::Scripts::Views::Ui::ButtonView;

// The template's password, tapped on the keypad (columns of 270 pixels, rows of 585).
Vector2 Key(int digit) {
    return {270.0f * ((digit - 1) % 3) + 135.0f, 585.0f * ((digit - 1) / 3) + 292.5f};
}
const char* const kPassword = "7931";

class DebugMenuTest : public sgtest::PointerTest {
protected:
    DebugMenuTest() : canvas(AddCanvas()) {}

    void Tap(Vector2 p) {
        Down(p);
        Frame();
        Up(p);
        Frame();
    }
    void TapPassword() {
        for (const char* d = kPassword; *d; ++d)
            Tap(Key(*d - '0'));
    }
    // The screen centre of the menu's button on the object named `name`.
    Vector2 ButtonCentre(DebugMenu& menu, const std::string& name) {
        for (const Ref<ButtonView>& view : menu.GetComponentsInChildren<ButtonView>(true))
            if (view->sceneObject().name() == name) {
                auto& rt = dynamic_cast<RectTransform&>(view->transform());
                const platform::Rect r = rt.rect();
                const Vector3 c = rt.TransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
                return {c.x, c.y};
            }
        ADD_FAILURE() << "no button '" << name << "'";
        return {};
    }

    SceneObject& canvas;
};

TEST_F(DebugMenuTest, ThePasswordOpensTheMenuAndTheCloseButtonClosesIt) {
    auto& ads = scene().CreateObject("Ads").AddComponent<AdManager::AdManager>();
    Ref<DebugMenu> menu = DebugMenu::Instantiate(canvas.transform());
    ASSERT_TRUE(menu) << log.Dump();
    EXPECT_EQ(menu->sceneObject().parentObject(), &canvas);
    menu->Initialize(ads);
    EXPECT_FALSE(menu->isOpen()) << "closed right after Initialize";
    EXPECT_TRUE(log.HasInfo("[DebugMenu] closed"));
    Frame();

    Tap(ButtonCentre(*menu, "Close"));  // a closed menu's buttons are not there to press
    EXPECT_FALSE(menu->isOpen());

    log.Clear();
    TapPassword();
    EXPECT_TRUE(menu->isOpen());
    EXPECT_TRUE(log.HasInfo("[DebugMenu] opened")) << log.Dump();

    log.Clear();
    TapPassword();  // opening an open menu changes nothing
    EXPECT_TRUE(menu->isOpen());
    EXPECT_FALSE(log.HasInfo("[DebugMenu] opened"));

    Tap(ButtonCentre(*menu, "Mediation debugger"));
    AdMediation* sdk = scene().GetModule<AdMediation>();
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(sdk->CallCount(AdCall::ShowMediationDebugger), 1);
    EXPECT_TRUE(menu->isOpen());

    Tap(ButtonCentre(*menu, "Close"));
    EXPECT_FALSE(menu->isOpen());
    EXPECT_TRUE(log.HasInfo("[DebugMenu] closed"));
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(DebugMenuTest, TheMediationButtonOutlivesNoAdManager) {
    Ref<DebugMenu> menu = DebugMenu::Instantiate(canvas.transform());
    ASSERT_TRUE(menu);
    {
        auto& adsObject = scene().CreateObject("Ads");
        menu->Initialize(adsObject.AddComponent<AdManager::AdManager>());
        DestroyImmediate(adsObject);
    }
    TapPassword();
    ASSERT_TRUE(menu->isOpen());
    Tap(ButtonCentre(*menu, "Mediation debugger"));
    EXPECT_EQ(scene().GetModule<AdMediation>()->CallCount(AdCall::ShowMediationDebugger), 0);
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

}  // namespace
