/*
 * Draws small canvases over the fixture's camera and checks both where the pixels land and how
 * many draw calls the canvas needed. The tests follow one pattern: build the tree with AddImage,
 * AddText or AddElement, call Draw, then probe single pixels or count near-white ones. Several
 * change the tree and draw again, since pixels and draw counts describe the last drawn frame.
 * Probe points are chosen by hand from the rectangles, so moving an element means moving its
 * probes as well.
 */
#include <gtest/gtest.h>

#include "platform/core/ObjectRegistry.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

namespace sgtest {
namespace {

using namespace platform;

// The screen is 128 x 128 and canvases have no reference resolution: one unit is one pixel.

class UiDrawTest : public UiPixelTest {
protected:
    // With anchors and pivot all at (0, 0), the size delta is the image's size and the anchored
    // position is its offset from the parent's bottom-left corner. The rectangle can therefore be
    // given directly in pixels when the parent covers the whole screen.
    Image& AddImage(SceneObject& parent, platform::Rect r, Color c) {
        SceneObject& o = AddElement(parent, {0, 0}, {0, 0}, {0, 0}, {r.width, r.height}, {r.x, r.y}, "Image");
        Image& image = o.AddComponent<Image>();
        image.color(c);
        return image;
    }
    // Places the text box the same way as AddImage. The text colour is left at its default, which
    // the tests expect to be white.
    Text& AddText(SceneObject& parent, platform::Rect r, const std::string& s, int size, TextAnchor anchor) {
        SceneObject& o = AddElement(parent, {0, 0}, {0, 0}, {0, 0}, {r.width, r.height}, {r.x, r.y}, "Text");
        Text& text = o.AddComponent<Text>();
        text.text(s);
        text.fontSize(size);
        text.alignment(anchor);
        return text;
    }
    // Columns of row `y` where the pixel is near white.
    std::vector<int> WhiteColumns(int y) const {
        // The scan runs from left to right, so front() is the leftmost lit column and back() the
        // rightmost. The wide tolerance lets partly covered edge pixels count from 0.65 per
        // channel upwards.
        std::vector<int> xs;
        for (int x = 0; x < _screenW; ++x)
            if (NearRgb(Color::white(), Pixel(x, y), 0.35f))
                xs.push_back(x);
        return xs;
    }
};

TEST_F(UiDrawTest, ImageCoversExactlyItsRectangle) {
    SceneObject& canvas = AddCanvas();
    AddImage(canvas, {10, 30, 40, 20}, Color(1, 0, 0, 1));  // x 10..50, y 30..50
    Draw();
    // Pixels 10 and 49 are the first and last ones inside 10..50, while 9 and 50 are the nearest
    // outside. An offset or a size wrong by one pixel fails one of these probes.
    EXPECT_TRUE(NearRgb(Color(1, 0, 0), Pixel(10, 30)));
    EXPECT_TRUE(NearRgb(Color(1, 0, 0), Pixel(49, 49)));
    EXPECT_TRUE(NearRgb(background, Pixel(9, 40)));
    EXPECT_TRUE(NearRgb(background, Pixel(50, 40)));
    EXPECT_TRUE(NearRgb(background, Pixel(30, 29)));
    EXPECT_TRUE(NearRgb(background, Pixel(30, 50)));
}

TEST_F(UiDrawTest, CanvasDrawsOverTheCameras) {
    Ref<SceneObject> cube = SceneObject::Create("Cube");
    // Stretched in x and y so that green lies under both probes. Pixel (20, 64) is outside the
    // image's 54..74 span and stays green; the centre is covered by both and shows which was drawn
    // last.
    cube->transform().localScale({40, 40, 1});
    cube->AddComponent<MeshFilter>().sharedMesh(Mesh::Builtin(PrimitiveType::Cube));
    Ref<Material> m = New<Material>(Shader::Find("Engine/Unlit"));
    m->color(Color(0, 1, 0, 1));
    cube->AddComponent<MeshRenderer>().sharedMaterial(m);
    SceneObject& canvas = AddCanvas();
    AddImage(canvas, {54, 54, 20, 20}, Color(1, 0, 0, 1));
    Draw();
    EXPECT_TRUE(NearRgb(Color(0, 1, 0), Pixel(20, 64))) << "the cube fills the view";
    EXPECT_TRUE(NearRgb(Color(1, 0, 0), Pixel(64, 64))) << "the image is drawn over it";
}

// "I" is one upright stem: at 64 units in a 100 x 100 box from (10, 10), aligned upper left, the
// baseline sits one ascent (1901 / 2048 em = 59.4) below the top at 110, so at y 50.6, and the
// stem rises by the cap height (1493 / 2048 em = 46.7) to y 97.3. Horizontally it stays inside
// its advance (604 / 2048 em = 18.9) from the left edge, or from the right edge when aligned right.
TEST_F(UiDrawTest, GlyphLandsWhereTheLayoutRulesPutIt) {
    struct Row {
        const char* name;
        TextAnchor anchor;
        int left, right;
    };
    // The limits are the box edges plus or minus the advance, rounded outwards: 10 + 18.9 gives 29
    // and 110 - 18.9 gives 91.
    const Row rows[] = {{"upper left", TextAnchor::UpperLeft, 10, 29},
                        {"upper right", TextAnchor::UpperRight, 91, 110}};
    for (const Row& row : rows) {
        SceneObject& canvas = AddCanvas();
        AddText(canvas, {10, 10, 100, 100}, "I", 64, row.anchor);
        Draw();
        // Row 75 lies between the baseline at 50.6 and the cap height at 97.3, so it must cross
        // the stem. The check for an empty result has to come before front() and back(), which are
        // undefined on an empty vector.
        const std::vector<int> stem = WhiteColumns(75);
        ASSERT_FALSE(stem.empty()) << row.name << ": no glyph on row 75";
        EXPECT_GE(stem.front(), row.left) << row.name;
        EXPECT_LE(stem.back(), row.right) << row.name;
        EXPECT_GE(stem.size(), 4u) << row.name << ": a stem several pixels wide";
        EXPECT_LE(stem.size(), 9u) << row.name;
        // The middle column keeps the vertical probes away from the stem's soft sides. Rows 53 and
        // 95 are a little over two pixels inside the glyph's ends, 47 and 101 more than three
        // outside.
        const int x = (stem.front() + stem.back()) / 2;
        EXPECT_TRUE(NearRgb(Color::white(), Pixel(x, 53), 0.2f)) << row.name << ": just above the baseline";
        EXPECT_TRUE(NearRgb(Color::white(), Pixel(x, 95), 0.2f)) << row.name << ": just under the cap height";
        EXPECT_TRUE(NearRgb(background, Pixel(x, 47), 0.1f)) << row.name << ": below the baseline";
        EXPECT_TRUE(NearRgb(background, Pixel(x, 101), 0.1f)) << row.name << ": above the cap height";
        // Removed at once, so the next row's canvas is not drawn together with this row's glyph.
        DestroyImmediate(canvas);
    }
}

TEST_F(UiDrawTest, PanelsAndTextInSeveralSizesDrawInOneCall) {
    SceneObject& canvas = AddCanvas();
    AddImage(canvas, {0, 0, 128, 128}, Color(0.2f, 0.2f, 0.2f, 1));
    AddImage(canvas, {8, 8, 60, 30}, Color(0.5f, 0.5f, 0.9f, 1));
    AddText(canvas, {8, 60, 110, 20}, "Small", 12, TextAnchor::UpperLeft);
    AddText(canvas, {8, 80, 110, 40}, "Large", 30, TextAnchor::MiddleCenter);
    AddImage(canvas, {70, 8, 50, 30}, Color(0.9f, 0.5f, 0.5f, 1));
    Draw();
    // The reference stays valid through the later draws, and the counters read through it describe
    // the latest one.
    const Canvas& c = *canvas.GetComponent<Canvas>();
    EXPECT_EQ(c.batchCount(), 1);
    EXPECT_EQ(c.drawCalls(), 1);
    EXPECT_GT(CountNear(Color::white(), 8, 80, 118, 120, 0.2f), 20) << "the large text was drawn";

    // A textured image in the middle of the tree splits the run: atlas, texture, atlas.
    Ref<Texture2D> tex = New<Texture2D>(2, 2, TextureFormat::RGBA32, false);
    // New children go to the end, so the image has to be moved to split the run. At index 2 it
    // follows the two first panels and precedes both texts and the third panel, which leaves atlas
    // quads on either side of it.
    Image& textured = AddImage(canvas, {40, 40, 20, 20}, Color::white());
    textured.sprite(tex);
    textured.transform().SetSiblingIndex(2);
    Draw();
    EXPECT_EQ(c.drawCalls(), 3);
    textured.transform().SetSiblingIndex(10);  // last: one run of atlas quads, then the texture
    Draw();
    EXPECT_EQ(c.drawCalls(), 2);
}

TEST_F(UiDrawTest, CanvasGroupAlphaMultipliesDownTheTree) {
    SceneObject& canvas = AddCanvas();
    // Anchors from (0, 0) to (1, 1) with a zero size delta stretch the element over its parent.
    // The images below it can thus still be placed in screen pixels.
    SceneObject& outer = AddElement(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, "Outer");
    outer.AddComponent<CanvasGroup>().alpha(0.5f);
    AddImage(outer, {0, 0, 40, 40}, Color::white());
    SceneObject& inner = AddElement(outer, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, "Inner");
    CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
    innerGroup.alpha(0.5f);
    AddImage(inner, {60, 0, 40, 40}, Color::white());
    Draw();
    // White over (0, 0, 0.2) at alpha a: (a, a, 0.2 + 0.8 a).
    EXPECT_TRUE(NearRgb(Color(0.5f, 0.5f, 0.6f), Pixel(20, 20)));
    // Both groups apply here: 0.5 * 0.5 = 0.25, which leaves blue at 0.2 + 0.8 * 0.25 = 0.4. The
    // image directly under the outer group gets 0.5 alone, hence blue 0.6.
    EXPECT_TRUE(NearRgb(Color(0.25f, 0.25f, 0.4f), Pixel(80, 20)));
    innerGroup.ignoreParentGroups(true);
    Draw();
    EXPECT_TRUE(NearRgb(Color(0.5f, 0.5f, 0.6f), Pixel(80, 20))) << "the inner group alone";
}

TEST_F(UiDrawTest, RawImageShowsACamerasRenderTexture) {
    Ref<SceneObject> cam = SceneObject::Create("Preview");
    Camera& preview = cam->AddComponent<Camera>();
    preview.backgroundColor(Color(0, 1, 0, 1));
    // An empty mask draws no objects, so the target holds nothing but the clear colour and each
    // raw image shows one flat colour.
    preview.cullingMask(0);
    Ref<RenderTexture> target = New<RenderTexture>(16, 16, 24);
    preview.targetTexture(target);
    SceneObject& canvas = AddCanvas();
    SceneObject& o = AddElement(canvas, {0, 0}, {0, 0}, {0, 0}, {50, 50}, {10, 10});
    o.AddComponent<RawImage>().texture(target);
    SceneObject& o2 = AddElement(canvas, {0, 0}, {0, 0}, {0, 0}, {50, 50}, {70, 70});
    Ref<SceneObject> cam2 = SceneObject::Create("Second");
    Camera& second = cam2->AddComponent<Camera>();
    second.backgroundColor(Color(1, 0, 1, 1));
    second.cullingMask(0);
    // No texture is assigned to this raw image or to its camera; the test expects the link alone
    // to give the camera a target.
    o2.AddComponent<RawImage>().sourceCamera(Ref<Camera>(&second));
    Draw();
    EXPECT_TRUE(NearRgb(Color(0, 1, 0), Pixel(35, 35)));
    EXPECT_TRUE(NearRgb(Color(1, 0, 1), Pixel(95, 95))) << "a source camera gets a texture of its own";
    EXPECT_TRUE(second.targetTexture());
    // Column 64 falls in the gap between the two images, which span 10..60 and 70..120.
    EXPECT_TRUE(NearRgb(background, Pixel(64, 40)));
}

TEST_F(UiDrawTest, TextureDestroyedUnderARawImageLeavesAPlainRectangle) {
    SceneObject& canvas = AddCanvas();
    // Gives the canvas an atlas batch beside the textured one, so losing the texture shows as a
    // drop from two draw calls to one.
    AddImage(canvas, {0, 0, 20, 20}, Color(1, 0, 0, 1));
    Ref<Texture2D> tex = New<Texture2D>(1, 1, TextureFormat::RGBA32, false);
    tex->SetPixel(0, 0, Color(0, 1, 0, 1));
    tex->Apply();
    SceneObject& o = AddElement(canvas, {0, 0}, {0, 0}, {0, 0}, {40, 40}, {50, 50});
    o.AddComponent<RawImage>().texture(tex);
    Draw();
    EXPECT_TRUE(NearRgb(Color(0, 1, 0), Pixel(70, 70)));
    EXPECT_EQ(canvas.GetComponent<Canvas>()->drawCalls(), 2);
    // Destroys the texture while the raw image still refers to it. The draw straight after only
    // has to get through; the picture is checked after the second one.
    DestroyImmediate(tex.get());
    Draw();  // drawn without the stale batch
    Draw();  // rebuilt: the raw image is a plain white rectangle in the atlas batch
    EXPECT_TRUE(NearRgb(Color::white(), Pixel(70, 70)));
    EXPECT_EQ(canvas.GetComponent<Canvas>()->drawCalls(), 1);
}

TEST_F(UiDrawTest, NonLatinTextDrawsBoxesWhereTheFontHasNoGlyph) {
    SceneObject& canvas = AddCanvas();
    // Japanese, Arabic and an emoji (none in DejaVu Sans) beside Greek and Cyrillic (in it).
    AddText(canvas, {0, 64, 128, 64}, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 24, TextAnchor::UpperLeft);
    // The lone \xFF at the end can never occur in valid UTF-8, so this line also checks that
    // malformed input is drawn without an error being logged.
    AddText(canvas, {0, 0, 128, 64},
            "\xCE\x95\xCE\xBB\xCE\xBB \xD0\xA0\xD1\x83 \xD8\xA7\xD9\x84 \xF0\x9F\x98\x80 \xFF", 16,
            TextAnchor::UpperLeft);
    Draw();
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
    // Three hollow boxes: lit outlines with background inside.
    EXPECT_GT(CountNear(Color::white(), 0, 64, 128, 128, 0.2f), 30);
    EXPECT_GT(CountNear(Color::white(), 0, 0, 128, 64, 0.2f), 30);
    // The boxes share one batch with the real glyphs, so missing characters cost no extra draw
    // call.
    EXPECT_EQ(canvas.GetComponent<Canvas>()->drawCalls(), 1);
}

}  // namespace
}  // namespace sgtest
