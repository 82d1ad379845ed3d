/*
 * Brings meshes into one space and joins their arrays. A caller reserves room, appends each source
 * with its own matrix, then moves the result into a mesh. The vertex arrays run in parallel, so
 * withColors has to stay the same from the first Append to the last, or colours would stop lining
 * up with vertices.
 */
#include "platform/render/MeshMerge.h"

#include "platform/render/Mesh.h"

namespace platform {

void NormalMatrix(const Matrix4x4& m, float out[9]) {
    auto a = [&m](int row, int column) { return m.m[column][row]; };
    float cof[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Stepping to the next two rows and columns cyclically gives each cofactor its sign
            // without a separate plus or minus factor.
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cof[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
    const float det = a(0, 0) * cof[0][0] + a(0, 1) * cof[0][1] + a(0, 2) * cof[0][2];
    // A scale of (2, 1, 1) has determinant 2 and cof[0][0] = 1, so normals are scaled by (0.5, 1,
    // 1). A zero determinant gives zeros instead of a division by zero.
    const float k = det != 0.0f ? 1.0f / det : 0.0f;
    // (inverse transpose)[r][c] = cofactor[r][c] / det, stored column by column.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out[c * 3 + r] = cof[r][c] * k;
}

void MergedArrays::Reserve(std::size_t vertexCount, std::size_t indexCount, bool withColors) {
    vertices.reserve(vertexCount);
    normals.reserve(vertexCount);
    uv.reserve(vertexCount);
    if (withColors)
        colors.reserve(vertexCount);
    triangles.reserve(indexCount);
}

void MergedArrays::Append(const Mesh& source, const Matrix4x4& toMerged, bool withColors) {
    // Taken before the first push: with 100 vertices already merged, source index 2 becomes 102.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    float n[9];
    NormalMatrix(toMerged, n);
    const std::size_t count = source.vertices().size();
    for (std::size_t i = 0; i < count; ++i) {
        vertices.push_back(toMerged.MultiplyPoint(source.vertices()[i]));
        if (i < source.normals().size()) {
            const Vector3 v = source.normals()[i];
            normals.push_back(Vector3(n[0] * v.x + n[3] * v.y + n[6] * v.z,
                                      n[1] * v.x + n[4] * v.y + n[7] * v.z,
                                      n[2] * v.x + n[5] * v.y + n[8] * v.z)
                                  .normalized());
        } else {
            normals.push_back(Vector3(0, 0, -1));
        }
        uv.push_back(i < source.uv().size() ? source.uv()[i] : Vector2());
        if (withColors)
            colors.push_back(i < source.colors().size() ? source.colors()[i] : Color::white());
    }
    for (std::uint32_t index : source.triangles())
        triangles.push_back(base + index);
}

void MergedArrays::MoveInto(Mesh& mesh) {
    mesh.Clear();
    mesh.vertices(std::move(vertices));
    mesh.normals(std::move(normals));
    mesh.uv(std::move(uv));
    mesh.colors(std::move(colors));
    mesh.triangles(std::move(triangles));
    // A moved-from vector has unspecified contents, so only clearing makes these arrays surely
    // empty for reuse.
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
}

}  // namespace platform
