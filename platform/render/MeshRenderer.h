#pragma once
// Draws the mesh of the MeshFilter on the same object with its material.

#include "platform/render/Renderer.h"

namespace platform {

class MeshRenderer final : public Renderer {
public:
    Bounds bounds() const override;
    Mesh* PrepareDraw(const Camera& camera, Matrix4x4& objectToWorld) override;

    static void RegisterFields(TypeBuilder<MeshRenderer>& t);
};

}  // namespace platform
