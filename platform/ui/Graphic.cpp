/*
 * Supplies the default behaviour of a canvas element: one quad in its colour, a hit test against
 * its rectangle, and change marks. The colour setter and the enable, disable and destroy hooks go
 * through SetVerticesDirty, so an override of it sees them all.
 */
#include "platform/ui/Graphic.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasModule.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiVertexBuffer.h"

namespace platform {

void Graphic::RegisterFields(TypeBuilder<Graphic>& t) {
    t.Property("_color", &Graphic::color, &Graphic::color).Field("_raycastTarget", &Graphic::_raycastTarget);
}

void Graphic::color(Color c) {
    _color = c;
    SetVerticesDirty();
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

Canvas* Graphic::canvas() const {
    // Starts at the graphic's own object; a disabled canvas is passed over and the search goes on
    // upwards.
    for (const SceneObject* o = &sceneObject(); o; o = o->parentObject())
        for (auto& c : o->components())
            if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->enabled())
                return canvas;
    return nullptr;
}

void Graphic::PopulateMesh(UiVertexBuffer& vertices, UiMeshContext& context) {
    RectTransform* rt = rectTransform();
    if (!rt)
        return;
    vertices.AddQuad(rt->rect(), context.atlas.whiteUv(), _color);
}

void Graphic::SetVerticesDirty() {
    CanvasModule::MarkChanged();
}

void Graphic::SetMaterialDirty() {
    CanvasModule::MarkChanged();
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    (void)eventCamera;
    if (!_raycastTarget || !isActiveAndEnabled() || !CanvasGroup::BlocksRaycasts(sceneObject()))
        return false;
    RectTransform* rt = rectTransform();
    if (!rt)
        return false;
    const Rect r = rt->rect();
    // The screen point is used as a world position at z 0. For an unrotated 100 by 40 rectangle
    // with a centred pivot at (300, 200) and scale 2, the point (380, 200) becomes local (40, 0),
    // inside -50 to 50.
    const Vector3 local = rt->InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
    return r.Contains({local.x, local.y});
}

void Graphic::OnEnable() {
    SetVerticesDirty();
}
void Graphic::OnDisable() {
    SetVerticesDirty();
}
void Graphic::OnDestroy() {
    SetVerticesDirty();
}

}  // namespace platform
