#pragma once
// Mesh files of the store (.json), so that templates can carry their own meshes:
//   { "type": "Mesh", "vertices": [[x, y, z], ...], "triangles": [i, j, k, ...],
//     "normals": [[x, y, z], ...], "uv": [[u, v], ...], "colors": [[r, g, b, a], ...] }
// Triangles are clockwise seen from the front; normals, uv and colours are optional, one per
// vertex when given (normals are worked out from the triangles when left out).

#include <memory>
#include <string>

#include "platform/render/Mesh.h"

namespace platform {

class MeshAsset {
public:
    // Fills `mesh` from the text of a mesh file; false with `error` naming `file` and the field.
    static bool Parse(const std::string& text, const std::string& file, Mesh& mesh, std::string& error);
    // The store's loader: null without an error for a .json file that is not a mesh.
    static std::unique_ptr<Object> Load(const std::string& file, const std::string& assetPath,
                                        std::string& error);
};

}  // namespace platform
