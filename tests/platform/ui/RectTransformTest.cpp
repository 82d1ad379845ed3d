#include <gtest/gtest.h>

#include "platform/assets/Resources.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/ui/UiFixture.h"

namespace sgtest {
namespace {

using namespace platform;

void ExpectRect(platform::Rect expected, platform::Rect actual, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// A 400 x 800 parent with its pivot in the middle, so its rectangle is (-200, -400, 400, 800) in
// its own space. Each row places one child and gives, by hand, the child's rectangle (relative
// to its pivot) and where its pivot lands in the parent's space.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    platform::Rect rect;
    Vector2 localPosition;
};

const LayoutCase kLayoutCases[] = {
    {"centred, fixed size",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {100, 50},
     {0, 0},
     {-50, -25, 100, 50},
     {0, 0}},
    // Anchored to the parent's lower-left corner, pivot on its own lower-left corner, moved 10, 20.
    {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {0, 0, 100, 50}, {-190, -380}},
    // Pivot in the upper-right corner, anchored to the parent's upper-right, 5 units inside.
    {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {80, 40}, {-5, -5}, {-80, -40, 80, 40}, {195, 395}},
    {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -400, 400, 800}, {0, 0}},
    // Stretched over the parent less 10 left, 30 right, 20 below, 40 above: 360 x 740, centred at
    // x = (-190 + 170) / 2 = -10 and y = (-380 + 360) / 2 = -10. sizeDelta = -(10 + 30), -(20 + 40);
    // anchoredPosition = (10 - 30) / 2, (20 - 40) / 2.
    {"stretch with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-40, -60},
     {-10, -10},
     {-180, -370, 360, 740},
     {-10, -10}},
    // A top bar: stretched across, 60 tall, pivot on its top edge, 10 below the parent's top.
    {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {-20, 60}, {0, -10}, {-190, -60, 380, 60}, {0, 390}},
    // A left column: anchors x at 0, stretched in y from 25 % to 75 % (y -200 .. 200), 50 wide.
    {"left column", {0, 0.25f}, {0, 0.75f}, {0, 0.5f}, {50, 0}, {0, 0}, {0, -200, 50, 400}, {-200, 0}},
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class RectLayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, ChildRectFollowsAnchorsPivotAndSize) {
    const LayoutCase& c = GetParam();
    SceneObject& parent = scene().CreateObjectWith<RectTransform>("Parent");
    Rect(parent).SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 800}, {0, 0});
    SceneObject& child =
        AddElement(parent, c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchoredPosition);

    ExpectRect(c.rect, Rect(child).rect(), c.name);
    EXPECT_NEAR(child.transform().localPosition().x, c.localPosition.x, 1e-3f) << c.name;
    EXPECT_NEAR(child.transform().localPosition().y, c.localPosition.y, 1e-3f) << c.name;
    // The parent sits at (1000, 0): world corners are the local rectangle moved by both.
    parent.transform().position({1000, 0, 0});
    ExpectRect(
        {1000 + c.localPosition.x + c.rect.x, c.localPosition.y + c.rect.y, c.rect.width, c.rect.height},
        WorldRect(child), c.name);
}

INSTANTIATE_TEST_SUITE_P(Rows, RectLayoutTest, ::testing::ValuesIn(kLayoutCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

TEST_F(UiTest, OffsetsMoveOneEdgeAndKeepTheOther) {
    SceneObject& parent = scene().CreateObjectWith<RectTransform>("Parent");
    Rect(parent).SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 800}, {0, 0});
    SceneObject& child = AddElement(parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Rect(child).offsetMin({10, 20});
    Rect(child).offsetMax({-30, -40});
    // The same numbers as the "stretch with margins" row, reached through the edges.
    EXPECT_EQ(Rect(child).sizeDelta(), Vector2(-40, -60));
    EXPECT_EQ(Rect(child).anchoredPosition(), Vector2(-10, -10));
    ExpectRect({-190, -380, 360, 740}, WorldRect(child), "offsets");
}

TEST_F(UiTest, NestedStretchFollowsAParentThatResizes) {
    SceneObject& root = scene().CreateObjectWith<RectTransform>("Root");
    Rect(root).SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 800}, {0, 0});
    SceneObject& panel = AddElement(root, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, "Panel");
    SceneObject& inner = AddElement(panel, {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, "Inner");
    // Panel: the lower half less 10 all round: x -190..190, y -390..-10. Inner: its right half.
    ExpectRect({0, -390, 190, 380}, WorldRect(inner), "before");

    Rect(root).sizeDelta({200, 400});
    // Root now (-100, -200, 200, 400); panel x -90..90, y -190..-10; inner x 0..90.
    ExpectRect({0, -190, 90, 180}, WorldRect(inner), "after the root shrank");
}

TEST_F(UiTest, LayoutRunsOnChangesNotEveryFrame) {
    SceneObject& canvas = AddCanvas();
    SceneObject& panel = AddElement(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {0, 0});
    AddElement(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Frames(3);
    const unsigned long long settled = RectTransform::layoutCount();
    Frames(10);
    EXPECT_EQ(RectTransform::layoutCount(), settled) << "nothing changed: no layout";

    Rect(panel).anchoredPosition({5, 0});
    EXPECT_EQ(RectTransform::layoutCount(), settled + 1) << "a move lays out the element, not its children";
    Rect(panel).sizeDelta({-20, -20});
    EXPECT_EQ(RectTransform::layoutCount(), settled + 3) << "a resize lays out the element and its child";
}

TEST_F(UiTest, ReparentedElementLaysOutAgainstItsNewParent) {
    SceneObject& a = scene().CreateObjectWith<RectTransform>("A");
    Rect(a).SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0});
    SceneObject& b = scene().CreateObjectWith<RectTransform>("B");
    Rect(b).SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 50}, {0, 0});
    SceneObject& child = AddElement(a, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectRect({-50, -50, 100, 100}, Rect(child).rect(), "under A");

    child.transform().SetParent(&b.transform(), false);
    ExpectRect({-150, -25, 300, 50}, Rect(child).rect(), "under B");
}

TEST_F(UiTest, CloneKeepsTheLayoutFields) {
    SceneObject& parent = scene().CreateObjectWith<RectTransform>("Parent");
    Rect(parent).SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 800}, {0, 0});
    SceneObject& child = AddElement(parent, {1, 1}, {1, 1}, {1, 1}, {80, 40}, {-5, -5});
    Ref<SceneObject> copy = Instantiate(child, &parent.transform());
    ASSERT_TRUE(copy);
    auto* rt = dynamic_cast<RectTransform*>(&copy->transform());
    ASSERT_NE(rt, nullptr);
    ExpectRect({-80, -40, 80, 40}, rt->rect(), "clone");
    EXPECT_NEAR(copy->transform().localPosition().x, 195, 1e-3f);
}

}  // namespace
}  // namespace sgtest
