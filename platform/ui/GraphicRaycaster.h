#pragma once
// The raycaster of a screen-space canvas: put it on the canvas's object. Reports every graphic
// of the canvas that Graphic::Raycast says is under the pointer (a raycast target, inside its
// rectangle, not switched off by a canvas group), front-most first. A pointer outside the screen
// hits nothing. Graphics of a nested canvas are left to that canvas's own raycaster.

#include "platform/ui/BaseRaycaster.h"

namespace platform {

class Canvas;

class GraphicRaycaster final : public BaseRaycaster {
public:
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;

private:
    void Collect(SceneObject& object, Canvas& canvas, bool isRoot, Vector2 point, int& depth,
                 std::vector<RaycastResult>& out);
};

}  // namespace platform
