/*
 * Finds the graphics under a pointer by walking the canvas's object tree, parents before children.
 * One depth counter, passed by reference through the recursion, gives graphics met later a higher
 * number. Hits are appended in walk order, lowest depth first; EventSystem::RaycastAll does the
 * final ordering.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace platform {

void GraphicRaycaster::Raycast(const PointerEventData& eventData,
                               std::vector<RaycastResult>& resultAppendList) {
    Canvas* canvas = sceneObject().GetComponent<Canvas>().get();
    if (!canvas || !canvas->isActiveAndEnabled())
        return;
    const Vector2 p = eventData.position;
    if (p.x < 0 || p.y < 0 || p.x > static_cast<float>(Screen::width()) ||
        p.y > static_cast<float>(Screen::height()))
        return;
    // The canvas lays itself out when it draws; the first frame's input comes before that.
    canvas->FitToScreen(Screen::width(), Screen::height());
    int depth = 0;
    Collect(sceneObject(), *canvas, true, p, depth, resultAppendList);
}

void GraphicRaycaster::Collect(SceneObject& object, Canvas& canvas, bool isRoot, Vector2 point, int& depth,
                               std::vector<RaycastResult>& out) {
    if (!object.activeInHierarchy())
        return;
    // An enabled nested canvas ends the walk for its whole subtree. The root is exempt, or its own
    // canvas would stop it at once.
    for (auto& c : object.components())
        if (!isRoot && dynamic_cast<Canvas*>(c.get()) && c->enabled())
            return;
    for (auto& c : object.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled())
            continue;
        // Counted before the hit test: if only the first and third graphics are hit, their depths
        // are 1 and 3.
        ++depth;
        if (g->Raycast(point, nullptr))
            out.push_back({Ref<SceneObject>(&object), this, canvas.sortingOrder(), depth, point});
    }
    for (auto& child : object.children())
        Collect(*child, canvas, false, point, depth, out);
}

}  // namespace platform
