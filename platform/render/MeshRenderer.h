#pragma once
// Draws the mesh of the MeshFilter on the same object with its material.

#include "platform/render/Renderer.h"

namespace platform {

class MeshFilter;

class MeshRenderer final : public Renderer {
public:
    Bounds bounds() const override;
    Vector3 boundsCenter() const override;
    Mesh* PrepareDraw(const Camera& camera, Matrix4x4& objectToWorld) override;
    bool mergesWithSiblings() const override { return true; }

    static void RegisterFields(TypeBuilder<MeshRenderer>& t);

private:
    // The filter on the same object, looked up again only once it is gone: cameras ask for it
    // every frame.
    MeshFilter* filter() const;
    mutable Ref<MeshFilter> _filter;
};

}  // namespace platform
