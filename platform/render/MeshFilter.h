#pragma once
// Holds the mesh that a MeshRenderer on the same object draws: a mesh asset, or a built-in shape.

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace platform {

template <class T>
class TypeBuilder;

class MeshFilter final : public Component {
public:
    Ref<Mesh> sharedMesh() const { return _mesh; }
    void sharedMesh(Ref<Mesh> m) { _mesh = std::move(m); }
    Ref<Mesh> mesh() const { return _mesh; }
    void mesh(Ref<Mesh> m) { _mesh = std::move(m); }

    static void RegisterFields(TypeBuilder<MeshFilter>& t);

private:
    // Files name a built-in shape with "primitive"; it only fills the mesh slot.
    PrimitiveType primitive() const { return _primitive; }
    void primitive(PrimitiveType p) {
        _primitive = p;
        _mesh = Mesh::Builtin(p);
    }
    Ref<Mesh> _mesh;
    PrimitiveType _primitive = PrimitiveType::Cube;
};

}  // namespace platform
