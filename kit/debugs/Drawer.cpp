/*
 * Builds debug shapes as scene objects: lines and circles through a temporary LineDrawer, dots as
 * sphere primitives. Paths are made of separate line objects, one for each segment, gathered under
 * a container. The loop version takes its line drawing as a callback, which the public overload
 * binds to this drawer's colour and width.
 */
#include "kit/debugs/Drawer.h"

#include "kit/debugs/LineDrawer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

using namespace platform;

namespace Corvix::Scripts::Presentations {
namespace {
Vector3 OnPlane(Vector2 p) {
    return {p.x, p.y, 0};
}
// Moves a drawn segment under the container, replacing the parent it was created with; a null
// child is skipped. The true flag keeps its world placement.
void Adopt(SceneObject& container, const Ref<SceneObject>& child) {
    if (child)
        child->transform().SetParent(&container.transform(), true);
}
}  // namespace

Ref<SceneObject> Drawer::DrawLine(Vector3 start, Vector3 end, Color color, float lineSize) {
    // The LineDrawer is a temporary, but the object it made stays in the scene after it is gone.
    return LineDrawer(lineSize, _parent.get()).DrawLine(start, end, color);
}

Ref<SceneObject> Drawer::DrawCircle(Vector3 center, float radius, Color color) {
    return LineDrawer(0.05f, _parent.get()).DrawCircle(center, radius, color);
}

Ref<SceneObject> Drawer::DrawDot(Vector3 pos, Color color) {
    Ref<SceneObject> sphere = Primitives::CreatePrimitive(PrimitiveType::Sphere);
    if (!sphere)
        return {};
    sphere->transform().position(pos);
    if (_parent)
        sphere->transform().SetParent(_parent.get(), true);
    if (Ref<MeshRenderer> r = sphere->GetComponent<MeshRenderer>())
        r->material()->color(color);
    return sphere;
}

void Drawer::DrawPath(const std::vector<Vector2>& path, Color color, float lineSize) {
    Ref<SceneObject> container = SceneObject::Create();
    // Writing i + 1 < size rather than i < size - 1 matters for an empty path, where the unsigned
    // subtraction would wrap around. Three points give two segments.
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        Adopt(*container, DrawLine(OnPlane(path[i]), OnPlane(path[i + 1]), color, lineSize));
}

void Drawer::DrawLoopPath(const std::vector<Vector2>& path, Color color, float lineSize) {
    DrawLineDelegate line = [this, color, lineSize](Vector3 from, Vector3 to) {
        return DrawLine(from, to, color, lineSize);
    };
    // Fills the delegate's signature; the radius is dropped because DrawDot takes none.
    DrawSphereDelegate sphere = [this, color](Vector3 center, float radius) {
        (void)radius;
        return DrawDot(center, color);
    };
    DrawLoopPath(line, sphere, path, false);
}

void Drawer::DrawLoopPath(const DrawLineDelegate& drawLineDelegate,
                          const DrawSphereDelegate& drawSphereDelegate, const std::vector<Vector2>& path,
                          bool log) {
    (void)drawSphereDelegate;
    (void)log;
    Ref<SceneObject> container = SceneObject::Create();
    if (path.size() < 3)
        return;
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        Adopt(*container, drawLineDelegate(OnPlane(path[i]), OnPlane(path[i + 1])));
    // Closes the loop from the last point to the first, so four points give three segments above
    // and a fourth here.
    Adopt(*container, drawLineDelegate(OnPlane(path.back()), OnPlane(path.front())));
}

}  // namespace Corvix::Scripts::Presentations
