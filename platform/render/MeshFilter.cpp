#include "platform/render/MeshFilter.h"

#include "platform/assets/TypeRegistry.h"

namespace platform {

void MeshFilter::RegisterFields(TypeBuilder<MeshFilter>& t) {
    t.Field("_mesh", &MeshFilter::_mesh)
        .Property("primitive", &MeshFilter::primitive, &MeshFilter::primitive);
}

}  // namespace platform
