#pragma once
// Triangle geometry: positions with optional normals, uvs and colours, and indices. Built-in
// shapes come from Mesh::Builtin; procedural meshes set the arrays and upload on next draw.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"

namespace platform {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };
inline constexpr int kBuiltinPrimitiveCount = static_cast<int>(PrimitiveType::Quad) + 1;
// A value read from data can be any integer; ask this before using one as a table index.
constexpr bool IsBuiltinPrimitive(PrimitiveType type) {
    return static_cast<int>(type) >= 0 && static_cast<int>(type) < kBuiltinPrimitiveCount;
}

namespace detail {
struct GLMesh;
}

class Mesh final : public Object {
public:
    Mesh();
    ~Mesh() override;

    // The shared built-in mesh of that shape (made on first use, one per engine): a cube of side
    // 1, a sphere of diameter 1, a capsule 2 high and 1 wide, a cylinder 2 high, a 10 x 10 plane
    // facing +y, a 1 x 1 quad facing -z. All centred on the origin. Empty (error logged) for a
    // value outside the built-in set.
    static Ref<Mesh> Builtin(PrimitiveType type);
    // Fills `mesh` with the geometry of `type` (for callers that want their own copy); leaves it
    // empty (error logged) for a value outside the built-in set.
    static void Build(PrimitiveType type, Mesh& mesh);

    const std::vector<Vector3>& vertices() const { return _vertices; }
    void vertices(std::vector<Vector3> v);
    const std::vector<Vector3>& normals() const { return _normals; }
    void normals(std::vector<Vector3> n);
    const std::vector<Vector2>& uv() const { return _uv; }
    void uv(std::vector<Vector2> uv);
    const std::vector<Color>& colors() const { return _colors; }
    void colors(std::vector<Color> c);
    // Three indices per triangle, clockwise as seen from the front.
    const std::vector<std::uint32_t>& triangles() const { return _triangles; }
    void triangles(std::vector<std::uint32_t> t);
    int vertexCount() const { return static_cast<int>(_vertices.size()); }
    // Bumped on every change of the arrays: a copy made at one version is current while it holds.
    unsigned version() const { return _version; }

    void Clear();
    void RecalculateNormals();
    void RecalculateBounds();
    Bounds bounds() const { return _bounds; }

    // Internal: uploads when changed; returns false without a context or for an empty mesh.
    bool BindForDraw(int& indexCount);
    // Internal, for per-frame geometry (lines, particles): replaces the arrays in place without
    // reallocating when the sizes stay the same.
    std::vector<Vector3>& EditVertices() { return MarkDirty(_vertices); }
    std::vector<Color>& EditColors() { return MarkDirty(_colors); }
    std::vector<Vector2>& EditUv() { return MarkDirty(_uv); }
    std::vector<std::uint32_t>& EditTriangles() {
        _indicesDirty = true;
        ++_version;
        return _triangles;
    }
    // Internal, for per-frame geometry: room for up to this many vertices and indices, on the CPU
    // and (at the next draw) on the GPU, so that uploads within it update the buffers in place.
    // GPU buffers only ever grow; a mesh that outgrows its room gets buffers of the new size.
    void ReserveDynamic(int vertexCount, int indexCount);
    // Internal, for per-frame geometry: draws only the first `count` indices (negative: all), so
    // that an index list filled once for the most quads serves any smaller number of them without
    // another upload. Indices past the drawn ones may name vertices that are not there yet.
    void DrawIndexPrefix(int count) { _drawnIndices = count; }

private:
    template <class V>
    V& MarkDirty(V& v) {
        _dirty = true;
        ++_version;
        return v;
    }
    void Upload();
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    std::vector<Color> _colors;
    std::vector<std::uint32_t> _triangles;
    Bounds _bounds;
    bool _dirty = true;         // vertex attributes changed since the last upload
    bool _indicesDirty = true;  // triangles changed since the last upload
    std::size_t _reservedVertices = 0;
    std::size_t _reservedIndices = 0;
    int _drawnIndices = -1;
    unsigned _version = 0;
    std::unique_ptr<detail::GLMesh> _gl;
    std::vector<float> _interleaved;
};

}  // namespace platform
