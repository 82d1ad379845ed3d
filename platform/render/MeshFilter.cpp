#include "platform/render/MeshFilter.h"

#include "platform/assets/TypeRegistry.h"

namespace platform {

void MeshFilter::RegisterFields(TypeBuilder<MeshFilter>& t) {
    // Copies (Instantiate) run the fields in this order: the built-in shape first, then the mesh,
    // so a mesh from a file is not replaced by the shape setting's default cube.
    t.Property("primitive", &MeshFilter::primitive, &MeshFilter::primitive)
        .Field("_mesh", &MeshFilter::_mesh);
}

}  // namespace platform
