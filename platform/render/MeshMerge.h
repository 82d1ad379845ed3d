#pragma once
// Several meshes gathered into one, each seen through its own matrix: the arrays of the merged
// mesh, and the matrix that carries normals along with points. Static batches and the merges of
// still siblings are both made this way.

#include <cstdint>
#include <vector>

#include "platform/core/MathTypes.h"

namespace platform {

class Mesh;

// The inverse transpose of the upper 3 x 3 of `m`, column-major (as sg_NormalMatrix takes it):
// the cofactors over the determinant, so that a mirroring matrix turns normals as it turns the
// faces. All zero for a matrix that flattens space.
void NormalMatrix(const Matrix4x4& m, float out[9]);

struct MergedArrays {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<std::uint32_t> triangles;

    void Reserve(std::size_t vertexCount, std::size_t indexCount, bool withColors);
    // Appends `source` seen through `toMerged`. A vertex without a normal gets (0, 0, -1), one
    // without a uv (0, 0); colours (white where the source has none) only `withColors`.
    void Append(const Mesh& source, const Matrix4x4& toMerged, bool withColors);
    // Hands the arrays to `mesh`, replacing what it held; leaves this empty.
    void MoveInto(Mesh& mesh);
};

}  // namespace platform
