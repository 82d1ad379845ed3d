/*
 * Works out where the mesh of the neighbouring MeshFilter lies in the world and hands that mesh
 * out for drawing. The queries share one cached filter but read the transform afresh, so they
 * follow a moved object. Without a filter or mesh, the bounds come from the base class and there
 * is nothing to draw.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"

namespace platform {

void MeshRenderer::RegisterFields(TypeBuilder<MeshRenderer>& t) {
    t.Inherit<Renderer>();
}

MeshFilter* MeshRenderer::filter() const {
    if (!_filter)
        _filter = GetComponent<MeshFilter>();
    return _filter.get();
}

Bounds MeshRenderer::bounds() const {
    MeshFilter* filter = this->filter();
    if (!filter || !filter->sharedMesh())
        return Renderer::bounds();
    Bounds local = filter->sharedMesh()->bounds();
    Matrix4x4 m = transform().localToWorldMatrix();
    // Starts as a point at the transformed centre, so the box never stretches to the world origin.
    Bounds world(m.MultiplyPoint(local.center), Vector3());
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: i = 5 gives +x, -y, +z. All eight corners are needed
        // because a rotation can make any of them the outermost.
        Vector3 corner = local.center + Vector3(i & 1 ? local.extents.x : -local.extents.x,
                                                i & 2 ? local.extents.y : -local.extents.y,
                                                i & 4 ? local.extents.z : -local.extents.z);
        world.Encapsulate(m.MultiplyPoint(corner));
    }
    return world;
}

Vector3 MeshRenderer::boundsCenter() const {
    // An affine map takes the centre of a box to the centre of the box around its image.
    MeshFilter* filter = this->filter();
    if (!filter || !filter->sharedMesh())
        return Renderer::bounds().center;
    return transform().localToWorldMatrix().MultiplyPoint(filter->sharedMesh()->bounds().center);
}

// objectToWorld is written only when a mesh is returned; on null it keeps the caller's value.
Mesh* MeshRenderer::PrepareDraw(const Camera& camera, Matrix4x4& objectToWorld) {
    (void)camera;
    MeshFilter* filter = this->filter();
    if (!filter)
        return nullptr;
    Mesh* mesh = filter->sharedMesh().get();
    if (!mesh)
        return nullptr;
    objectToWorld = transform().localToWorldMatrix();
    return mesh;
}

}  // namespace platform
