/*
 * Builds small canvases with the fixture's AddCanvas and AddElement, attaches images, text and
 * groups, and checks how they rebuild, batch, take raycasts, pass on group settings, measure text
 * and report a missing font. Rebuild and batch counts belong to the Canvas and are read after
 * Frame or Frames has run, so a test first lets the canvas settle, then changes something and
 * steps again. Group values and preferred text sizes are asked for directly, with no frame in
 * between. ScopedEnv changes the process environment for the length of one test body.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/core/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasModule.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

namespace sgtest {
namespace {

using namespace platform;

TEST_F(UiTest, CanvasRebuildsOnlyWhenSomethingUnderItChanges) {
    SceneObject& canvas = AddCanvas();
    SceneObject& panel = AddElement(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image& image = panel.AddComponent<Image>();
    SceneObject& label = AddElement(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Text& text = label.AddComponent<Text>();
    text.text("Score");
    const Canvas& c = *canvas.GetComponent<Canvas>();
    // The first frames do the initial build. The count taken after them is the baseline, so the
    // ten idle frames that follow must leave it where it is.
    Frames(2);
    const int settled = c.rebuildCount();
    Frames(10);
    EXPECT_EQ(c.rebuildCount(), settled) << "no change, no rebuild";

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes pile up on the same objects: a row runs with the effects of the rows before it
    // still in place, so the order matters. After the deactivation row the label stays inactive.
    const Change changes[] = {
        {"colour", [&] { image.color(Color::red()); }},
        {"text", [&] { text.text("Score 10"); }},
        {"anchored position",
         [&] {
             Rect(panel).anchoredPosition({3, 4});
         }},
        {"scale of the object",
         [&] {
             panel.transform().localScale({2, 2, 1});
         }},
        {"deactivation", [&] { label.SetActive(false); }},
        {"group alpha", [&] { panel.AddComponent<CanvasGroup>().alpha(0.3f); }},
    };
    for (const Change& ch : changes) {
        // Reading the count afresh for each row keeps one failure from spoiling the next. Three
        // frames but exactly one rebuild shows that a change is picked up once and then counts as
        // handled.
        const int before = c.rebuildCount();
        ch.apply();
        Frames(3);
        EXPECT_EQ(c.rebuildCount(), before + 1) << ch.name;
    }
    text.text("Score 10");  // the same text again
    const int before = c.rebuildCount();
    Frames(2);
    EXPECT_EQ(c.rebuildCount(), before) << "setting the same text changes nothing";
}

TEST_F(UiTest, RaycastHitsTargetsInsideTheirRectangleThatGroupsLetThrough) {
    SceneObject& canvas = AddCanvas();
    SceneObject& parent = AddElement(canvas, {0, 0}, {0, 0}, {0, 0}, {200, 200}, {100, 100}, "Parent");
    CanvasGroup& group = parent.AddComponent<CanvasGroup>();
    SceneObject& button = AddElement(parent, {0, 0}, {0, 0}, {0, 0}, {50, 20}, {10, 10}, "Button");
    Image& image = button.AddComponent<Image>();
    // The frame runs before the first raycast, once the whole hierarchy and its components are in
    // place.
    Frame();
    // The button covers screen x 110..160, y 110..130.
    struct Row {
        const char* name;
        Vector2 point;
        bool target, groupBlocks, hit;
    };
    // The corner row shows that the lower-left edge belongs to the rectangle. The two misses lie
    // one unit past the far edges: 161 against 160 in x, 131 against 130 in y. The last two rows
    // repeat the point that hits and turn off one switch each.
    const Row rows[] = {
        {"inside", {120, 120}, true, true, true},
        {"lower-left corner", {110, 110}, true, true, true},
        {"right of it", {161, 120}, true, true, false},
        {"above it", {120, 131}, true, true, false},
        {"not a raycast target", {120, 120}, false, true, false},
        {"parent group lets raycasts through", {120, 120}, true, false, false},
    };
    for (const Row& r : rows) {
        // Both switches are set for each row, so no row inherits state from the one before, and
        // they take effect without another frame.
        image.raycastTarget(r.target);
        group.blocksRaycasts(r.groupBlocks);
        EXPECT_EQ(image.Raycast(r.point, nullptr), r.hit) << r.name;
    }
}

TEST_F(UiTest, GroupSwitchesAreInheritedUnlessAGroupIgnoresItsParents) {
    SceneObject& canvas = AddCanvas();
    SceneObject& outer = AddElement(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    SceneObject& middle = AddElement(outer, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    SceneObject& leaf = AddElement(middle, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    CanvasGroup& top = outer.AddComponent<CanvasGroup>();
    top.alpha(0.5f);
    top.interactable(false);
    CanvasGroup& mid = middle.AddComponent<CanvasGroup>();
    mid.alpha(0.4f);
    // Alphas multiply down the chain: 0.5 * 0.4 = 0.2. One group that is not interactable is
    // enough to switch the leaf off, while raycasts are still blocked because neither group has
    // changed that setting.
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(leaf), 0.2f, 1e-6f);
    EXPECT_FALSE(CanvasGroup::IsInteractable(leaf));
    EXPECT_TRUE(CanvasGroup::BlocksRaycasts(leaf));
    // The walk up from the leaf now ends at the middle group, whose own values still count: alpha
    // 0.4, and interactable because only the outer group said no.
    mid.ignoreParentGroups(true);
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(leaf), 0.4f, 1e-6f);
    EXPECT_TRUE(CanvasGroup::IsInteractable(leaf));
    // Disabling the middle group drops its ignoreParentGroups along with its alpha, so the outer
    // group's 0.5 applies again, on its own.
    mid.enabled(false);
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(leaf), 0.5f, 1e-6f) << "a disabled group counts for nothing";
}

TEST_F(UiTest, ImagesAndTextOfEverySizeShareOneBatch) {
    SceneObject& canvas = AddCanvas();
    for (int i = 0; i < 4; ++i) {
        SceneObject& panel = AddElement(canvas, {0, 0}, {0, 0}, {0, 0}, {100, 40}, {0, 50.0f * i});
        panel.AddComponent<Image>();
        SceneObject& label = AddElement(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        Text& t = label.AddComponent<Text>();
        t.text("Label");
        // Sizes 10, 18, 26 and 34, so glyphs of four sizes and the plain images must all be
        // drawable in the same batch.
        t.fontSize(10 + 8 * i);
    }
    Frame();
    EXPECT_EQ(canvas.GetComponent<Canvas>()->batchCount(), 1);
}

// Sets an environment variable for a scope and puts the earlier state back on destruction, also
// when a failed assertion leaves the test early. The environment is shared by the whole process,
// so without this the value would leak into later tests.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied before setenv, because the pointer from getenv may stop being
        // valid once the variable changes.
        if (const char* old = std::getenv(name))
            _old = old, _had = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (_had)
            setenv(_name, _old.c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object; a string literal does.
    const char* _name;
    std::string _old;
    // Tells a variable that was unset from one that was set but empty: the first is removed again,
    // the second restored.
    bool _had = false;
};

TEST_F(UiTest, MissingFontIsOneClearErrorAndTextDrawsNothing) {
    // Must be in place before the first text asks for the font.
    ScopedEnv env("SG_UI_FONT", "/no/such/folder/Font.ttf");
    SceneObject& canvas = AddCanvas();
    AddElement(canvas, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0}).AddComponent<Image>();
    Frames(2);
    EXPECT_EQ(log.CountErrors(), 0) << "images alone never need the font";
    EXPECT_EQ(canvas.GetComponent<Canvas>()->batchCount(), 1);
    SceneObject& label = AddElement(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Text& t = label.AddComponent<Text>();
    t.text("Hello");
    Frames(3);
    EXPECT_TRUE(log.HasError("[UI] UI font not loaded: /no/such/folder/Font.ttf: not found")) << log.Dump();
    EXPECT_TRUE(log.HasError("SG_UI_FONT")) << "the message says how to fix it";
    // Three frames with text and still one error: the failure is reported once, not on each frame.
    // Both searches above therefore match parts of the same message.
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_EQ(canvas.GetComponent<Canvas>()->batchCount(), 1) << "the image still draws";
    EXPECT_EQ(t.preferredWidth(), 0);
}

TEST_F(UiTest, TextFarLargerThanTheAtlasIsStretchedNotRefused) {
    SceneObject& canvas = AddCanvas();
    SceneObject& label = AddElement(canvas, {0, 0}, {0, 0}, {0, 0}, {8000, 4000}, {0, 0});
    Text& t = label.AddComponent<Text>();
    t.fontSize(3000);  // 'B' alone would be some 2200 pixels tall, twice the atlas
    t.text("B");
    Frame();
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
    // A batch must exist, so the oversized letter is really drawn and not dropped without a
    // message.
    EXPECT_EQ(canvas.GetComponent<Canvas>()->batchCount(), 1);
}

TEST_F(UiTest, PreferredSizeMeasuresTheText) {
    SceneObject& canvas = AddCanvas();
    SceneObject& label = AddElement(canvas, {0, 0}, {0, 0}, {0, 0}, {1000, 100}, {0, 0});
    Text& t = label.AddComponent<Text>();
    t.fontSize(20);
    t.text("ab");
    const float two = t.preferredWidth();
    t.text("abab");
    EXPECT_NEAR(t.preferredWidth(), 2 * two, 0.05f) << "twice the letters, twice the width (kerning aside)";
    // One line of DejaVu Sans at 20 units: (1901 + 483) / 2048 * 20.
    EXPECT_NEAR(t.preferredHeight(), 23.28f, 0.01f);
    // A newline adds one full line height: 2 * 23.28 = 46.56.
    t.text("ab\nab");
    EXPECT_NEAR(t.preferredHeight(), 2 * 23.28f, 0.01f);
}

}  // namespace
}  // namespace sgtest
