/*
 * Writes scene files into the fixture's store, loads them with LoadScene and checks what a
 * "rectTransform" member turns into. A valid one must give the object a RectTransform that is
 * already laid out, and a malformed one must fail the load with an error that names the field and
 * leave the scene empty.
 */
#include <gtest/gtest.h>

#include "platform/assets/Resources.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/platform/assets/StoreFixture.h"

namespace sgtest {
namespace {

using namespace platform;

TEST_F(StoreTest, RectTransformMemberGivesTheObjectALaidOutRectTransform) {
    Write("Scenes/Ui.json", R"({ "objects": [
        { "name": "Root", "rectTransform": { "sizeDelta": [400, 800] }, "children": [
            { "name": "Bar", "rectTransform": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                "sizeDelta": [-20, 60], "anchoredPosition": [0, -10],
                                                "scale": [2, 2, 1] },
              "components": [ { "type": "Text", "fields": { "_text": "Hi", "_fontSize": 18,
                                                            "_alignment": "MiddleCenter" } } ] },
            { "name": "Plain", "transform": { "position": [1, 2, 3] } } ] } ] })");
    ASSERT_TRUE(LoadScene("Scenes/Ui", scene())) << log.Dump();
    SceneObject* bar = scene().Find("Root/Bar");
    ASSERT_NE(bar, nullptr);
    // transform() hands out the base type, so the cast is what shows which kind of transform the
    // loader created.
    auto* rt = dynamic_cast<RectTransform*>(&bar->transform());
    ASSERT_NE(rt, nullptr);
    // The "top bar" of the layout table: 380 x 60 hanging 10 below the root's top edge.
    EXPECT_EQ(rt->rect(), platform::Rect(-190, -60, 380, 60));
    // The root spans y -400 to 400, the anchors sit on its top edge and the offset is -10: 400 -
    // 10 = 390. The scale of 2 changes neither this position nor the 380 x 60 rectangle.
    EXPECT_EQ(bar->transform().localPosition(), Vector3(0, 390, 0));
    EXPECT_EQ(bar->transform().localScale(), Vector3(2, 2, 1));
    EXPECT_EQ(bar->GetComponent<Text>()->alignment(), TextAnchor::MiddleCenter);
    // A plain "transform" stays an ordinary one, even under a parent that has a RectTransform.
    EXPECT_EQ(dynamic_cast<RectTransform*>(&scene().Find("Root/Plain")->transform()), nullptr);
}

// One malformed object and a part of the error it must produce; the object text is pasted into the
// "objects" array of a scene.
struct BadRect {
    const char* name;
    const char* object;
    const char* error;
};
const BadRect kBadRects[] = {
    {"unknown member", R"({ "name": "A", "rectTransform": { "anchors": [0, 0] } })",
     "Bad.json: A: field 'rectTransform': unknown member 'anchors' of a rect transform"},
    {"wrong shape", R"({ "name": "A", "rectTransform": { "pivot": [0.5] } })", "field 'rectTransform.pivot'"},
    {"not an object", R"({ "name": "A", "rectTransform": 3 })", "field 'rectTransform': expected an object"},
    {"both kinds", R"({ "name": "A", "transform": {}, "rectTransform": {} })",
     "either \"transform\" or \"rectTransform\", not both"},
};

TEST_F(StoreTest, BrokenRectTransformNamesTheFileAndTheField) {
    for (const BadRect& b : kBadRects) {
        // Without this, an error logged by an earlier row could satisfy the check for this one.
        log.Clear();
        Write("Scenes/Bad.json", std::string(R"({ "objects": [ )") + b.object + " ] }");
        // Each row rewrites the same path, so whatever the previous row loaded from it is dropped
        // first.
        Resources::UnloadAll();
        EXPECT_FALSE(LoadScene("Scenes/Bad", scene())) << b.name;
        EXPECT_TRUE(log.HasError(b.error)) << b.name << "\n" << log.Dump();
        // The rows share one scene, so an object left behind by a failed load would also carry
        // over into the next row.
        EXPECT_TRUE(scene().roots().empty()) << b.name << ": nothing half-built stays";
    }
}

}  // namespace
}  // namespace sgtest
