#pragma once
// Draws one segment or one closed circle with a line renderer on a scene object named "LineObj"
// that this drawer creates and owns until Destroy. Drawing again reshapes the same object.

#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"

namespace Corvix::Scripts::Presentations {

class LineDrawer {
public:
    // `parent` may be null; the object keeps its world placement under it.
    LineDrawer(float lineSize, platform::Transform* parent);

    platform::Ref<platform::SceneObject> DrawLine(platform::Vector3 start, platform::Vector3 end,
                                                  platform::Color color);
    // 36 points on the horizontal circle through `center`, from +z turning towards +x, closed.
    platform::Ref<platform::SceneObject> DrawCircle(platform::Vector3 center, float radius,
                                                    platform::Color color);
    void Destroy();

private:
    void Init(float lineSize);
    void Create(float lineSize, platform::Transform* parent);
    void ApplyLook(platform::Color color);

    platform::Ref<platform::LineRenderer> lineRenderer;
    float lineSize = 0;
};

}  // namespace Corvix::Scripts::Presentations
