#pragma once
// Base of everything a canvas draws (images, raw images, text) and of invisible raycast targets.
// A graphic describes its quads in its rect transform's local space; the canvas joins the
// quads of all its graphics into batches when something changed. The overridable hooks are the
// ones a widget needs to draw nothing or to test pointer hits its own way.

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace platform {

class Camera;
class Canvas;
class Font;
class RectTransform;
class Texture;
class UiAtlas;
class UiVertexBuffer;
template <class T>
class TypeBuilder;

// What PopulateMesh may draw with.
struct UiMeshContext {
    UiAtlas& atlas;
    const Font* font;  // null when the UI font could not be loaded
    // Screen pixels per unit of the graphic (canvas scale times the element's own scale).
    float pixelsPerUnit = 1;
};

class Graphic : public Component {
public:
    Graphic() = default;

    Color color() const { return _color; }
    void color(Color c);
    // Whether pointer raycasts may hit this graphic.
    bool raycastTarget() const { return _raycastTarget; }
    void raycastTarget(bool value) { _raycastTarget = value; }

    // The texture the quads sample; null samples the canvas atlas (its white block for plain
    // quads). Graphics sampling the same texture share a draw call.
    virtual Texture* mainTexture() const { return nullptr; }
    // Null when the object was made with a plain transform.
    RectTransform* rectTransform() const;
    // The nearest enabled canvas on this object or above it, or null.
    Canvas* canvas() const;

    // Appends this graphic's quads, in local space, to `vertices`.
    virtual void PopulateMesh(UiVertexBuffer& vertices, UiMeshContext& context);
    // The geometry or the material changed: the canvas rebuilds its batches before it next draws.
    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    // Whether a pointer at `screenPoint` (pixels from the bottom-left) hits this graphic: a raycast
    // target inside its rectangle whose canvas groups let raycasts through. `eventCamera` is null
    // for screen-space canvases.
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void RegisterFields(TypeBuilder<Graphic>& t);

protected:
    Color _color = Color::white();
    bool _raycastTarget = true;
};

}  // namespace platform
