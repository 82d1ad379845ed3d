#include "kit/views/ui/RaycastTarget2D.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"

// With a collider the element's rectangle is not consulted: the shape may reach past it (a round
// button drawn by a larger image), and the collider alone says where the element is.

using namespace platform;

namespace Corvix::Scripts::Views::Ui {

void RaycastTarget2D::RegisterFields(TypeBuilder<RaycastTarget2D>& t) {
    t.Inherit<Graphic>().Field("_collider2D", &RaycastTarget2D::_collider2D);
}

void RaycastTarget2D::PopulateMesh(UiVertexBuffer& vertices, UiMeshContext& context) {
    (void)vertices;
    (void)context;
}

bool RaycastTarget2D::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!_collider2D)
        return Graphic::Raycast(screenPoint, eventCamera);
    if (!raycastTarget() || !isActiveAndEnabled() || !CanvasGroup::BlocksRaycasts(sceneObject()))
        return false;
    Vector2 world = screenPoint;
    if (eventCamera) {
        const Vector3 p = eventCamera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
        world = {p.x, p.y};
    }
    return _collider2D->OverlapPoint(world);
}

}  // namespace Corvix::Scripts::Views::Ui
