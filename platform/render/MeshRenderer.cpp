#include "platform/render/MeshRenderer.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"

namespace platform {

void MeshRenderer::RegisterFields(TypeBuilder<MeshRenderer>& t) {
    t.Inherit<Renderer>();
}

Bounds MeshRenderer::bounds() const {
    Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh())
        return Renderer::bounds();
    Bounds local = filter->sharedMesh()->bounds();
    Matrix4x4 m = transform().localToWorldMatrix();
    Bounds world(m.MultiplyPoint(local.center), Vector3());
    for (int i = 0; i < 8; ++i) {
        Vector3 corner = local.center + Vector3(i & 1 ? local.extents.x : -local.extents.x,
                                                i & 2 ? local.extents.y : -local.extents.y,
                                                i & 4 ? local.extents.z : -local.extents.z);
        world.Encapsulate(m.MultiplyPoint(corner));
    }
    return world;
}

Mesh* MeshRenderer::PrepareDraw(const Camera& camera, Matrix4x4& objectToWorld) {
    (void)camera;
    Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    if (!filter)
        return nullptr;
    Mesh* mesh = filter->sharedMesh().get();
    if (!mesh)
        return nullptr;
    objectToWorld = transform().localToWorldMatrix();
    return mesh;
}

}  // namespace platform
