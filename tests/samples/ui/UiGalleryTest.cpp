// The shipped UI gallery, driven by pointer gestures: it loads and runs clean, its count button
// updates the text view, its toggle switches the third button between disabled and normal, the
// round raycast target lights only inside its circle, and the debug menu sits closed on the canvas.

#include <gtest/gtest.h>

#include "debug/DebugMenu.h"
#include "kit/views/ui/ButtonView.h"
#include "platform/assets/Resources.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "samples/ui/UiGallery.h"
#include "tests/support/PointerTest.h"

namespace {

using namespace platform;

// Loads the gallery and lets one frame pass before a test body starts. Gestures come from
// PointerTest, which only queues them, so a test sees an effect after the following Frame().
class UiGalleryTest : public sgtest::PointerTest {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // scene that did not load.
        ASSERT_TRUE(LoadScene("Scenes/UiGallery", scene())) << log.Dump();
        Frame();
    }
    // Returning a reference rules out ASSERT here, so a wrong path records a failure and yields a
    // new empty object. The reference is then valid, but that object carries none of the
    // components a caller may look up on it.
    SceneObject& Get(const std::string& path) {
        SceneObject* o = scene().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? *o : scene().CreateObject("missing " + path);
    }
    // A screen point inside the element at `path`: (fx, fy) of the way across its rectangle.
    Vector2 At(const std::string& path, float fx = 0.5f, float fy = 0.5f) {
        // Corners 0 and 2 are opposite ones, so (0, 0) gives the first, (1, 1) the other and the
        // default (0.5, 0.5) the middle. With x running from 100 to 300, fx = 0.25 gives 150.
        Vector3 c[4];
        static_cast<RectTransform&>(Get(path).transform()).GetWorldCorners(c);
        return {c[0].x + (c[2].x - c[0].x) * fx, c[0].y + (c[2].y - c[0].y) * fy};
    }
    // Press and release are delivered in separate frames; the frame after Up lets the click take
    // effect before the caller checks it.
    void Tap(Vector2 p) {
        Down(p);
        Frame();
        Up(p);
        Frame();
    }
};

TEST_F(UiGalleryTest, ItRunsCleanWithTheDebugMenuClosedOnTheCanvas) {
    Frames(30);
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
    Ref<DebugMenu> menu = Get("Canvas").GetComponentInChildren<DebugMenu>(true);
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(menu->sceneObject().parentObject(), &Get("Canvas"));
    EXPECT_NE(Get("Canvas/Title Bar/FPS").GetComponent<Text>()->text().find("AVG: "), std::string::npos);
}

TEST_F(UiGalleryTest, TheCountButtonWritesTheTextViewAndTheToggleSwitchesTheThirdButton) {
    // The references are held across the taps, so the later checks read the live state of the same
    // two components.
    Text& clicks = *Get("Canvas/Buttons/Clicks").GetComponent<Text>();
    Button& switched = *Get("Canvas/Buttons/Switched").GetComponent<Button>();
    EXPECT_EQ(switched.state(), Button::State::Disabled);
    Tap(At("Canvas/Buttons/Count"));
    EXPECT_EQ(clicks.text(), "TextView: 1 click");
    Tap(At("Canvas/Buttons/Count"));
    EXPECT_EQ(clicks.text(), "TextView: 2 clicks");
    Tap(At("Canvas/Buttons/Switched"));
    EXPECT_EQ(clicks.text(), "TextView: 2 clicks") << "the disabled button is not the count button";
    Tap(At("Canvas/Buttons/Toggle"));
    EXPECT_EQ(switched.state(), Button::State::Normal);
    // The image must already wear the tint one frame after the release, so a slower fade between
    // states would fail here.
    EXPECT_EQ(Get("Canvas/Buttons/Switched").GetComponent<Image>()->color(),
              switched.TintOf(Button::State::Normal));
    Tap(At("Canvas/Buttons/Toggle"));
    EXPECT_EQ(switched.state(), Button::State::Disabled);
}

TEST_F(UiGalleryTest, TheRoundTargetLightsOnlyWhilePressedInsideItsCircle) {
    const std::string target = "Canvas/Raycast Target/Square/Round Target";
    Image& light = *Get("Canvas/Raycast Target/Square/Light").GetComponent<Image>();
    // Read before the first press, because both checks in the loop compare with the unlit colour.
    const Color idle = light.color();
    const struct {
        const char* name;
        float fx, fy;
        bool lit;
    } rows[] = {
        {"centre", 0.5f, 0.5f, true},
        {"inside the circle, near its edge", 0.5f, 0.06f, true},
        {"the square's corner, outside the circle", 0.04f, 0.04f, false},
    };
    // The target's circle is judged in fractions of its rectangle, radius 0.5. The second row lies
    // 0.44 below the centre and hits; the third is 0.46 off on both axes, about 0.65 away, and
    // misses.
    for (const auto& row : rows) {
        Down(At(target, row.fx, row.fy));
        Frame();
        EXPECT_EQ(light.color() != idle, row.lit) << row.name;
        Up(At(target, row.fx, row.fy));
        Frame();
        EXPECT_EQ(light.color(), idle) << row.name << ": released";
    }
}

}  // namespace
