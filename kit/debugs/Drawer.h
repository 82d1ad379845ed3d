#pragma once
// Debug drawing into the running scene as real objects: segments and circles (a new LineDrawer
// each), dots (unit spheres) and 2D paths in the x-y plane grouped under a container object.
// The caller owns the returned objects.

#include <functional>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace Corvix::Scripts::Presentations {

class Drawer {
public:
    using DrawLineDelegate =
        std::function<platform::Ref<platform::SceneObject>(platform::Vector3, platform::Vector3)>;
    using DrawSphereDelegate = std::function<platform::Ref<platform::SceneObject>(platform::Vector3, float)>;

    Drawer() = default;
    explicit Drawer(platform::Transform* parent) : _parent(parent) {}

    void DrawLoopPath(const std::vector<platform::Vector2>& path, platform::Color color, float lineSize);
    void DrawPath(const std::vector<platform::Vector2>& path, platform::Color color, float lineSize);
    platform::Ref<platform::SceneObject> DrawLine(platform::Vector3 start, platform::Vector3 end,
                                                  platform::Color color, float lineSize);
    platform::Ref<platform::SceneObject> DrawDot(platform::Vector3 pos, platform::Color color);

private:
    void DrawLoopPath(const DrawLineDelegate& drawLineDelegate, const DrawSphereDelegate& drawSphereDelegate,
                      const std::vector<platform::Vector2>& path, bool log);
    platform::Ref<platform::SceneObject> DrawCircle(platform::Vector3 center, float radius,
                                                    platform::Color color);

    platform::Ref<platform::Transform> _parent;
};

}  // namespace Corvix::Scripts::Presentations
