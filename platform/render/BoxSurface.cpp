/*
 * Reduces many placed copies of one box mesh to the rectangles of their common outside. Read must
 * succeed first: it checks that the mesh is a plain box and keeps its bounds, a linear uv mapping
 * per face, the shared colour and the winding sign. Append then places the box by each matrix,
 * cuts space along the box faces into a grid, marks which box fills each cell, and turns the
 * uncovered cell faces of each layer into greedy rectangles. The checks that can fail come before
 * the first write to the output.
 */
#include "platform/render/BoxSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/Mesh.h"

namespace platform {
namespace {

// Cells on the grid the boxes are cut on; more and the boxes are merged as they are.
constexpr std::size_t kMaxCells = std::size_t{1} << 20;

int FaceIndex(int axis, int side) {
    return axis * 2 + (side > 0 ? 1 : 0);
}

// A box as the parent sees it: the parent axis each of its own axes runs along, with the scale
// (negative when mirrored), and its corners.
struct PlacedBox {
    int parentAxis[3] = {0, 1, 2};
    float scale[3] = {1, 1, 1};
    Vector3 offset;
    Vector3 min, max;
};

// Fails unless each matrix column runs along one parent axis and the three take different axes. A
// quarter turn about z has columns (0, 1, 0), (-1, 0, 0), (0, 0, 1), giving parentAxis {1, 0, 2}
// and scale {1, -1, 1}.
bool Place(const Matrix4x4& m, Vector3 meshMin, Vector3 meshMax, PlacedBox& box) {
    bool used[3] = {false, false, false};
    for (int c = 0; c < 3; ++c) {
        const Vector3 column(m.m[c][0], m.m[c][1], m.m[c][2]);
        const float length = column.magnitude();
        if (length <= 0)
            return false;
        int dominant = 0;
        for (int r = 1; r < 3; ++r)
            if (std::fabs(column[r]) > std::fabs(column[dominant]))
                dominant = r;
        // The tolerance is relative to the column's length, so the box's scale does not change how
        // much tilt passes.
        for (int r = 0; r < 3; ++r)
            if (r != dominant && std::fabs(column[r]) > 1e-5f * length)
                return false;
        if (used[dominant])
            return false;
        used[dominant] = true;
        box.parentAxis[c] = dominant;
        box.scale[c] = column[dominant];
    }
    box.offset = Vector3(m.m[3][0], m.m[3][1], m.m[3][2]);
    for (int c = 0; c < 3; ++c) {
        const int p = box.parentAxis[c];
        // A negative scale swaps the ends: scale -2, offset 0 and mesh bounds -0.5 to 0.5 give a =
        // 1, b = -1.
        const float a = box.offset[p] + box.scale[c] * meshMin[c];
        const float b = box.offset[p] + box.scale[c] * meshMax[c];
        box.min[p] = std::min(a, b);
        box.max[p] = std::max(a, b);
    }
    return true;
}

// The sorted distinct values of `values`, those closer than `eps` taken as one.
std::vector<float> Distinct(std::vector<float> values, float eps) {
    std::sort(values.begin(), values.end());
    std::vector<float> out;
    // Compares with the last value kept, not the last one seen, so close values cannot chain
    // together: with eps 0.1, the values 0, 0.06, 0.12 give 0 and 0.12.
    for (float v : values)
        if (out.empty() || v - out.back() > eps)
            out.push_back(v);
    return out;
}

// The index in `coords` of the value nearest `v` (which is one of them, within eps).
int IndexOf(const std::vector<float>& coords, float v) {
    auto it = std::lower_bound(coords.begin(), coords.end(), v);
    std::size_t i = static_cast<std::size_t>(it - coords.begin());
    // lower_bound lands one too far when v is slightly above its line: for {0, 1, 2} and v =
    // 1.00001 it gives index 2, and the step back picks the nearer 1.
    if (i > 0 && (i == coords.size() || std::fabs(coords[i - 1] - v) < std::fabs(coords[i] - v)))
        --i;
    return static_cast<int>(i);
}

}  // namespace

// A false return may leave the members partly overwritten, so Append has meaning only after true.
bool BoxSurface::Read(const Mesh& mesh) {
    const auto& vertices = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& colors = mesh.colors();
    const auto& triangles = mesh.triangles();
    if (vertices.empty() || triangles.empty() || normals.size() != vertices.size() || triangles.size() % 3)
        return false;
    _min = _max = vertices[0];
    for (const Vector3& v : vertices)
        for (int a = 0; a < 3; ++a) {
            _min[a] = std::min(_min[a], v[a]);
            _max[a] = std::max(_max[a], v[a]);
        }
    const Vector3 size = _max - _min;
    // Tolerances follow the largest side. A box flat in some direction is refused, as its opposite
    // faces could not be told apart.
    const float eps = 1e-5f * std::max({size.x, size.y, size.z});
    if (size.x <= eps || size.y <= eps || size.z <= eps)
        return false;
    _withColors = !colors.empty();
    if (_withColors) {
        if (colors.size() != vertices.size())
            return false;
        _color = colors[0];
        for (const Color& c : colors)
            if (!(c == _color))
                return false;
    }
    // Drops the mappings of an earlier Read, which this mesh's triangles would otherwise be
    // checked against.
    for (Face& f : _faces)
        f = Face{};
    float area[6] = {0, 0, 0, 0, 0, 0};
    bool signKnown = false;
    // An index without a uv entry reads a default Vector2, so a mesh without uv passes with zero
    // slopes.
    auto uvOf = [&uv](std::uint32_t i) { return i < uv.size() ? uv[i] : Vector2(); };
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        const std::uint32_t i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
        if (i0 >= vertices.size() || i1 >= vertices.size() || i2 >= vertices.size())
            return false;
        const Vector3 p[3] = {vertices[i0], vertices[i1], vertices[i2]};
        int axis = -1, side = 0;
        for (int a = 0; a < 3 && axis < 0; ++a)
            for (int s : {-1, 1}) {
                const float plane = s > 0 ? _max[a] : _min[a];
                if (std::fabs(p[0][a] - plane) <= eps && std::fabs(p[1][a] - plane) <= eps &&
                    std::fabs(p[2][a] - plane) <= eps) {
                    axis = a;
                    side = s;
                    break;
                }
            }
        if (axis < 0)
            return false;
        Vector3 outward;
        outward[axis] = static_cast<float>(side);
        for (std::uint32_t i : {i0, i1, i2})
            if ((normals[i] - outward).magnitude() > 1e-3f)
                return false;
        // The cross product's part along the face axis is twice the triangle's area, signed by
        // winding. The sliver check also keeps det below away from zero, since det is the same
        // number up to sign.
        const Vector3 cross = Vector3::Cross(p[1] - p[0], p[2] - p[0]);
        const float facing = Vector3::Dot(cross, outward);
        if (std::fabs(facing) <= eps * eps)
            return false;  // a sliver: no orientation to read
        const float sign = facing > 0 ? 1.0f : -1.0f;
        if (signKnown && sign != _frontSign)
            return false;
        _frontSign = sign;
        signKnown = true;
        area[FaceIndex(axis, side)] += 0.5f * std::fabs(facing);

        // uv(p) = uvAt + uvPerU * (p_u - min_u) + uvPerV * (p_v - min_v)
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        Face& face = _faces[FaceIndex(axis, side)];
        if (!face.present) {
            // Solves duv = uvPerU * du + uvPerV * dv for the two edges by Cramer's rule. Edges (1,
            // 0) and (1, 1) with equal uv steps give det = 1, uvPerU = (1, 0) and uvPerV = (0, 1).
            // uvAt is then carried back to the face's minimum corner.
            const float du1 = p[1][u] - p[0][u], dv1 = p[1][v] - p[0][v];
            const float du2 = p[2][u] - p[0][u], dv2 = p[2][v] - p[0][v];
            const float det = du1 * dv2 - du2 * dv1;
            const Vector2 duv1 = uvOf(i1) - uvOf(i0), duv2 = uvOf(i2) - uvOf(i0);
            face.uvPerU = (duv1 * dv2 - duv2 * dv1) / det;
            face.uvPerV = (duv2 * du1 - duv1 * du2) / det;
            face.uvAt = uvOf(i0) - face.uvPerU * (p[0][u] - _min[u]) - face.uvPerV * (p[0][v] - _min[v]);
            face.present = true;
        }
        // The face's other triangles must agree with the mapping taken from its first, or one Face
        // could not describe them.
        for (int k = 0; k < 3; ++k) {
            const Vector2 expected =
                face.uvAt + face.uvPerU * (p[k][u] - _min[u]) + face.uvPerV * (p[k][v] - _min[v]);
            if ((expected - uvOf(triangles[t + k])).magnitude() > 1e-4f)
                return false;
        }
    }
    // Summed areas show coverage: a 1 x 1 face needs two triangles of 0.5, a missing face sums to
    // 0 and a doubled one to 2.
    for (int axis = 0; axis < 3; ++axis) {
        const float full = size[(axis + 1) % 3] * size[(axis + 2) % 3];
        for (int side : {-1, 1})
            if (std::fabs(area[FaceIndex(axis, side)] - full) > 1e-3f * full)
                return false;  // a face missing, open or covered twice
    }
    return true;
}

// An empty toParent succeeds and appends nothing.
bool BoxSurface::Append(const std::vector<Matrix4x4>& toParent, bool acrossBoxes, MergedArrays& out) const {
    std::vector<PlacedBox> boxes(toParent.size());
    for (std::size_t i = 0; i < toParent.size(); ++i)
        if (!Place(toParent[i], _min, _max, boxes[i]))
            return false;
    if (boxes.empty())
        return true;

    // The grid: every box's faces on its lines.
    Vector3 lo = boxes[0].min, hi = boxes[0].max;
    for (const PlacedBox& b : boxes)
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], b.min[a]);
            hi[a] = std::max(hi[a], b.max[a]);
        }
    const Vector3 span = hi - lo;
    // Lines closer than this merge, so boxes that touch up to rounding share a grid line, with no
    // sliver of empty cells between them.
    const float eps = 1e-5f * std::max({span.x, span.y, span.z});
    std::vector<float> coords[3];
    std::size_t cells = 1;
    int n[3];
    for (int a = 0; a < 3; ++a) {
        std::vector<float> values;
        values.reserve(boxes.size() * 2);
        for (const PlacedBox& b : boxes) {
            values.push_back(b.min[a]);
            values.push_back(b.max[a]);
        }
        coords[a] = Distinct(std::move(values), eps);
        // Cells are one fewer than lines. Two unit boxes side by side along x have lines {0, 1, 2}
        // there and {0, 1} on y and z, so 2 x 1 x 1 cells.
        n[a] = static_cast<int>(coords[a].size()) - 1;
        if (n[a] < 1)
            return false;
        // Checked after each axis, so the product stays bounded before the next factor and owner
        // is allocated only within the limit.
        cells *= static_cast<std::size_t>(n[a]);
        if (cells > kMaxCells)
            return false;
    }
    // Each cell's box (the first that fills it), -1 for empty.
    std::vector<int> owner(cells, -1);
    auto cellAt = [&n](int x, int y, int z) {
        return (static_cast<std::size_t>(z) * static_cast<std::size_t>(n[1]) + static_cast<std::size_t>(y)) *
                   static_cast<std::size_t>(n[0]) +
               static_cast<std::size_t>(x);
    };
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        int from[3], to[3];
        for (int a = 0; a < 3; ++a) {
            from[a] = IndexOf(coords[a], boxes[b].min[a]);
            to[a] = IndexOf(coords[a], boxes[b].max[a]);
        }
        // to is the line of the far face, so it is excluded. Where boxes overlap, the earlier one
        // in toParent keeps the cell and later supplies the uv.
        for (int z = from[2]; z < to[2]; ++z)
            for (int y = from[1]; y < to[1]; ++y)
                for (int x = from[0]; x < to[0]; ++x) {
                    int& o = owner[cellAt(x, y, z)];
                    if (o < 0)
                        o = static_cast<int>(b);
                }
    }

    std::vector<int> mask;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        mask.assign(static_cast<std::size_t>(n[u]) * static_cast<std::size_t>(n[v]), -1);
        for (int side : {-1, 1}) {
            Vector3 outward;
            outward[axis] = static_cast<float>(side);
            for (int layer = 0; layer < n[axis]; ++layer) {
                // The faces of this layer's cells that no neighbouring cell covers.
                const int next = layer + side;
                bool any = false;
                for (int j = 0; j < n[v]; ++j)
                    for (int i = 0; i < n[u]; ++i) {
                        int c[3];
                        c[axis] = layer;
                        c[u] = i;
                        c[v] = j;
                        int o = owner[cellAt(c[0], c[1], c[2])];
                        // A filled neighbour hides the face whichever box owns it; at the grid's
                        // edge there is no neighbour and the face stays. In the two-box row, the
                        // +x face of cell 0 goes and that of cell 1 stays.
                        if (o >= 0 && next >= 0 && next < n[axis]) {
                            c[axis] = next;
                            if (owner[cellAt(c[0], c[1], c[2])] >= 0)
                                o = -1;
                        }
                        mask[static_cast<std::size_t>(j) * static_cast<std::size_t>(n[u]) +
                             static_cast<std::size_t>(i)] = o;
                        any = any || o >= 0;
                    }
                if (!any)
                    continue;
                // The positive side lies on the layer's upper line, the negative on its lower:
                // layer 0 of {0, 1, 2} gives 1 or 0.
                const float plane = coords[axis][static_cast<std::size_t>(side > 0 ? layer + 1 : layer)];
                auto at = [&](int i, int j) -> int& {
                    return mask[static_cast<std::size_t>(j) * static_cast<std::size_t>(n[u]) +
                                static_cast<std::size_t>(i)];
                };
                // Without acrossBoxes only cells of one box join, so a single uv mapping fits the
                // whole rectangle.
                auto joins = [&](int first, int other) {
                    return other >= 0 && (acrossBoxes || other == first);
                };
                // Greedy rectangles: as wide as the row allows, then as tall as every row under
                // it keeps that width.
                for (int j = 0; j < n[v]; ++j)
                    for (int i = 0; i < n[u];) {
                        const int o = at(i, j);
                        if (o < 0) {
                            ++i;
                            continue;
                        }
                        int w = 1;
                        while (i + w < n[u] && joins(o, at(i + w, j)))
                            ++w;
                        int h = 1;
                        for (; j + h < n[v]; ++h) {
                            bool row = true;
                            for (int k = 0; k < w && row; ++k)
                                row = joins(o, at(i + k, j + h));
                            if (!row)
                                break;
                        }
                        // Emptied cells are skipped by later starts, so no face is emitted twice.
                        // The top of the two-box row becomes one 2 x 1 rectangle with acrossBoxes,
                        // otherwise two squares.
                        for (int jj = j; jj < j + h; ++jj)
                            for (int ii = i; ii < i + w; ++ii)
                                at(ii, jj) = -1;

                        const float u0 = coords[u][static_cast<std::size_t>(i)];
                        const float u1 = coords[u][static_cast<std::size_t>(i + w)];
                        const float v0 = coords[v][static_cast<std::size_t>(j)];
                        const float v1 = coords[v][static_cast<std::size_t>(j + h)];
                        Vector3 corner[4];
                        const float cu[4] = {u0, u1, u1, u0}, cv[4] = {v0, v0, v1, v1};
                        for (int k = 0; k < 4; ++k) {
                            corner[k][axis] = plane;
                            corner[k][u] = cu[k];
                            corner[k][v] = cv[k];
                        }
                        // The uv of the owning box's face, read at the corner in the box's own
                        // space.
                        const PlacedBox& box = boxes[static_cast<std::size_t>(o)];
                        const auto base = static_cast<std::uint32_t>(out.vertices.size());
                        for (const Vector3& p : corner) {
                            Vector3 local;
                            int ownAxis = 0;
                            // Undoes Place, since the stored mapping holds in the mesh's own
                            // space. The division is defined because Place refuses columns of zero
                            // length.
                            for (int c = 0; c < 3; ++c) {
                                const int pa = box.parentAxis[c];
                                local[c] = (p[pa] - box.offset[pa]) / box.scale[c];
                                if (pa == axis)
                                    ownAxis = c;
                            }
                            // A mirrored axis shows the opposite face of the mesh: scale -1 with
                            // side +1 reads the mesh's -1 face.
                            const int ownSide = (box.scale[ownAxis] > 0) == (side > 0) ? 1 : -1;
                            const Face& f = _faces[FaceIndex(ownAxis, ownSide)];
                            const int fu = (ownAxis + 1) % 3, fv = (ownAxis + 2) % 3;
                            out.vertices.push_back(p);
                            out.normals.push_back(outward);
                            out.uv.push_back(f.uvAt + f.uvPerU * (local[fu] - _min[fu]) +
                                             f.uvPerV * (local[fv] - _min[fv]));
                            if (_withColors)
                                out.colors.push_back(_color);
                        }
                        // The corners' winding follows from axis and side, not from the matrix.
                        // Where it disagrees with _frontSign both triangles are reversed: 0 1 2, 0
                        // 2 3 becomes 0 2 1, 0 3 2.
                        const float facing = Vector3::Dot(
                            Vector3::Cross(corner[1] - corner[0], corner[2] - corner[0]), outward);
                        const bool keep = (facing > 0) == (_frontSign > 0);
                        const std::uint32_t order[6] = {0, keep ? 1u : 2u, keep ? 2u : 1u,
                                                        0, keep ? 2u : 3u, keep ? 3u : 2u};
                        for (std::uint32_t k : order)
                            out.triangles.push_back(base + k);
                        i += w;
                    }
            }
        }
    }
    return true;
}

}  // namespace platform
