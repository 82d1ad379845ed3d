#pragma once
// An invisible UI graphic that only catches pointer raycasts: over its whole rectangle, or, with
// a 2D collider, only where the collider's shape lies under the pointer. It draws nothing and
// never asks the canvas to rebuild.
//
// With a collider the screen point becomes a world point through the event camera at depth 0;
// a screen-space canvas has no event camera, and there a screen pixel is a world unit.

#include "platform/core/Ref.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Graphic.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace Corvix::Scripts::Views::Ui {

class RaycastTarget2D final : public platform::Graphic {
public:
    void PopulateMesh(platform::UiVertexBuffer& vertices, platform::UiMeshContext& context) override;
    void SetVerticesDirty() override {}
    void SetMaterialDirty() override {}
    bool Raycast(platform::Vector2 screenPoint, const platform::Camera* eventCamera) const override;

    static void RegisterFields(platform::TypeBuilder<RaycastTarget2D>& t);

private:
    platform::Ref<platform::Collider2D> _collider2D;
};

}  // namespace Corvix::Scripts::Views::Ui
