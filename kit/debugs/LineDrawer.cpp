/*
 * Keeps one line renderer and reshapes it on each draw. The constructor creates the object through
 * Create; both draw methods create a new one through Init if the renderer reference is empty, then
 * apply colour and width before setting the points.
 */
#include "kit/debugs/LineDrawer.h"

#include "platform/core/ObjectRegistry.h"
#include "platform/render/Material.h"

using namespace platform;

namespace Corvix::Scripts::Presentations {

LineDrawer::LineDrawer(float size, Transform* parent) {
    Create(size, parent);
}

void LineDrawer::Create(float size, Transform* parent) {
    Ref<SceneObject> object = SceneObject::Create("LineObj");
    if (parent)
        object->transform().SetParent(parent, true);
    lineRenderer = Ref<LineRenderer>(&object->AddComponent<LineRenderer>());
    lineRenderer->sharedMaterial(New<Material>(Shader::Find("Hidden/Internal-Colored")));
    lineSize = size;
}

// Does nothing while a renderer exists, so the size given here never changes the width of a live
// line. A replacement object gets no parent.
void LineDrawer::Init(float size) {
    if (!lineRenderer)
        Create(size, nullptr);
}

void LineDrawer::ApplyLook(Color color) {
    lineRenderer->startColor(color);
    lineRenderer->endColor(color);
    lineRenderer->startWidth(lineSize);
    lineRenderer->endWidth(lineSize);
}

Ref<SceneObject> LineDrawer::DrawLine(Vector3 start, Vector3 end, Color color) {
    if (!lineRenderer)
        Init(0.2f);
    ApplyLook(color);
    // The same renderer may have drawn a circle before, which leaves looping on.
    lineRenderer->loop(false);
    lineRenderer->positionCount(2);
    lineRenderer->SetPosition(0, start);
    lineRenderer->SetPosition(1, end);
    return Ref<SceneObject>(&lineRenderer->sceneObject());
}

Ref<SceneObject> LineDrawer::DrawCircle(Vector3 center, float radius, Color color) {
    if (!lineRenderer)
        Init(0.2f);
    ApplyLook(color);
    const int points = 36;
    lineRenderer->positionCount(points);
    lineRenderer->loop(true);
    Quaternion rotation = Quaternion::identity();
    // 36 steps of 10 degrees make the full 360. The last point lies at 350 degrees and looping
    // draws the closing edge, so the first point is not repeated. Changing the point count means
    // changing this angle too.
    const Quaternion step = Quaternion::AngleAxis(10, Vector3::up());
    for (int i = 0; i < points; ++i) {
        lineRenderer->SetPosition(i, center + rotation * Vector3(0, 0, radius));
        rotation = rotation * step;
    }
    return Ref<SceneObject>(&lineRenderer->sceneObject());
}

void LineDrawer::Destroy() {
    if (lineRenderer)
        platform::Destroy(lineRenderer->sceneObject());
}

}  // namespace Corvix::Scripts::Presentations
