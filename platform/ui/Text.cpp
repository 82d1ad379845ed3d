/*
 * Turns a string and its settings into coloured quads for the canvas. The setters only mark the
 * layout stale; the work waits for PopulateMesh, which lays the text out again if needed, looks
 * each glyph up in the shared atlas and adds one quad per visible glyph. The preferred sizes run a
 * layout of their own, so measuring leaves the cached one untouched.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Scene.h"
#include "platform/ui/CanvasModule.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiVertexBuffer.h"

namespace platform {
namespace {

// Caps the raster height in pixels; larger text reuses the bitmap of this size, stretched.
constexpr int kMaxRasterSize = 192;

// A hollow box in place of a character the font lacks: four bars of the atlas's white block.
void AddMissingBox(UiVertexBuffer& vertices, Vector2 pen, float em, float pixelsPerUnit, Rect white,
                   Color color) {
    // At least one screen pixel thick, so the box stays visible at small sizes: 14 units at 1
    // pixel per unit would give 0.84, which is raised to 1.
    const float bar = std::max(em * 0.06f, 1.0f / pixelsPerUnit);
    const Rect box(pen.x + em * 0.08f, pen.y, em * 0.44f, em * 0.7f);
    vertices.AddQuad(Rect(box.x, box.y, box.width, bar), white, color);
    vertices.AddQuad(Rect(box.x, box.y + box.height - bar, box.width, bar), white, color);
    // The side bars stop short of the top and bottom ones, so a translucent colour is not blended
    // twice at the corners.
    vertices.AddQuad(Rect(box.x, box.y + bar, bar, box.height - 2 * bar), white, color);
    vertices.AddQuad(Rect(box.x + box.width - bar, box.y + bar, bar, box.height - 2 * bar), white, color);
}

}  // namespace

void Text::RegisterFields(TypeBuilder<Text>& t) {
    // The four properties are written through their setters, so such a write also marks the layout
    // stale.
    t.Inherit<Graphic>()
        .Field("_text", &Text::_text)
        .Property("_fontSize", &Text::fontSize, &Text::fontSize)
        .Property("_alignment", &Text::alignment, &Text::alignment)
        .Property("_horizontalOverflow", &Text::horizontalOverflow, &Text::horizontalOverflow)
        .Property("_lineSpacing", &Text::lineSpacing, &Text::lineSpacing);
}

// The flag is needed besides the dirty vertices: with the same rectangle and scale, PopulateMesh
// would otherwise reuse the old glyph positions.
void Text::Changed() {
    _layoutDirty = true;
    SetVerticesDirty();
}

void Text::text(std::string value) {
    // Assigning the same string again costs a comparison and no new layout.
    if (value == _text)
        return;
    _text = std::move(value);
    Changed();
}
void Text::fontSize(int size) {
    _fontSize = size;
    Changed();
}
void Text::alignment(TextAnchor anchor) {
    _alignment = anchor;
    Changed();
}
void Text::horizontalOverflow(HorizontalWrapMode mode) {
    _horizontalOverflow = mode;
    Changed();
}
void Text::lineSpacing(float spacing) {
    _lineSpacing = spacing;
    Changed();
}

TextSettings Text::Settings() const {
    TextSettings s;
    // A negative size counts as 0. This matters to the preferred sizes, since PopulateMesh returns
    // before the layout for sizes of 0 or less.
    s.fontSize = static_cast<float>(std::max(_fontSize, 0));
    s.alignment = _alignment;
    s.wrap = _horizontalOverflow;
    s.lineSpacing = _lineSpacing;
    return s;
}

// Null while the object is in no scene or the scene has no canvas module, so callers must check
// the result.
const Font* Text::UiFont() const {
    Scene* scene = sceneObject().scene();
    CanvasModule* module = scene ? scene->GetModule<CanvasModule>() : nullptr;
    return module ? module->font() : nullptr;
}

float Text::preferredWidth() const {
    const Font* font = UiFont();
    if (!font)
        return 0;
    TextSettings s = Settings();
    // Without wrapping only '\n' ends a line, so the result is the width of the longest line as
    // written.
    s.wrap = HorizontalWrapMode::Overflow;
    TextLayout measure;
    measure.Build(*font, _text, s, Rect(0, 0, std::numeric_limits<float>::max(), 0));
    return measure.width();
}

float Text::preferredHeight() const {
    const Font* font = UiFont();
    RectTransform* rt = rectTransform();
    if (!font || !rt)
        return 0;
    TextLayout measure;
    // Only the rectangle's width affects the result, through wrapping; its height and the
    // alignment just move the block.
    measure.Build(*font, _text, Settings(), rt->rect());
    return measure.height();
}

void Text::PopulateMesh(UiVertexBuffer& vertices, UiMeshContext& context) {
    RectTransform* rt = rectTransform();
    // Leaves before the dirty flag is cleared, so a pending layout is still done once a font and a
    // size are there.
    if (!rt || !context.font || _fontSize <= 0)
        return;
    const Rect r = rt->rect();
    if (_layoutDirty || !(r == _layoutRect) || context.pixelsPerUnit != _layoutPixelsPerUnit) {
        _layout.Build(*context.font, _text, Settings(), r);
        _layoutRect = r;
        _layoutPixelsPerUnit = context.pixelsPerUnit;
        _layoutDirty = false;
    }
    // Also keeps the division by the scale in AddMissingBox away from zero.
    const float ppu = context.pixelsPerUnit > 0 ? context.pixelsPerUnit : 1;
    const float em = static_cast<float>(_fontSize);
    // Rasterized at the size on screen, up to a cap past which glyphs are stretched instead of
    // crowding the atlas; a raster pixel is then em / pixelSize units.
    const int pixelSize = std::clamp(static_cast<int>(std::lround(em * ppu)), 1, kMaxRasterSize);
    // 14 units at 2 pixels per unit give a 28 pixel raster and 0.5 units per pixel. 100 units at 3
    // would need 300 pixels, are cut to 192, and each pixel then covers about 0.52 units.
    const float unitsPerPixel = em / static_cast<float>(pixelSize);
    const Rect white = context.atlas.whiteUv();
    for (const TextLayout::Placed& p : _layout.glyphs()) {
        if (p.missing) {
            AddMissingBox(vertices, p.pen, em, ppu, white, _color);
            continue;
        }
        // The reference holds only until the next Find, so it is used up within this pass of the
        // loop.
        const UiAtlas::Glyph& g = context.atlas.Find(*context.font, p.glyph, pixelSize);
        // An unpacked glyph with an empty box is blank, such as a space, and draws nothing.
        if (!g.packed) {
            if (g.box.width > 0)  // no room left in the atlas
                AddMissingBox(vertices, p.pen, em, ppu, white, _color);
            continue;
        }
        const Rect quad(p.pen.x + g.box.x * unitsPerPixel, p.pen.y + g.box.y * unitsPerPixel,
                        g.box.width * unitsPerPixel, g.box.height * unitsPerPixel);
        vertices.AddQuad(quad, g.uv, _color);
    }
}

}  // namespace platform
