#include "tools/levelbake/WallBaker.h"

#include <algorithm>
#include <cmath>

using platform::Vector2;
using platform::Vector3;

RasterFrame WallBaker::CellFrame() {
    return {-kWidth * 0.5f, 0, kCellSize, kColumns, kRows};
}

MaskGrid WallBaker::HoleFromCover(const MaskGrid& cover, float margin) {
    // The cover samples cell centres, so a body edge can sit up to half a fine diagonal beyond
    // a set cell: grow by that too, then any touched fine cell opens its whole mask cell.
    const float fine = kCellSize / static_cast<float>(kFine);
    const float radius = margin / fine + 0.7072f;
    return Coarsen(Dilate(cover, radius), kFine);
}

BakedWall WallBaker::Bake(PoseRaster& raster, const WallDescription& wall, float z) {
    BakedWall out;
    out.description = wall;
    out.z = z;
    RasterFrame fine = CellFrame();
    fine.cellSize = kCellSize / static_cast<float>(kFine);
    fine.width = kColumns * kFine;
    fine.height = kRows * kFine;
    // The hole fits every pose of the window around the wall's time, so a player who stops a
    // little early or late still passes; the samples are close enough for the margin to bridge.
    MaskGrid cover(fine.width, fine.height);
    for (int k = -kWindowSamples; k <= kWindowSamples; ++k) {
        float t = wall.time + kWindow * static_cast<float>(k) / static_cast<float>(kWindowSamples);
        raster.Pose(std::clamp(t, 0.0f, 1.0f));
        MaskGrid pose = raster.Cover(fine);
        for (std::size_t i = 0; i < cover.cells.size(); ++i)
            cover.cells[i] = static_cast<unsigned char>(cover.cells[i] | pose.cells[i]);
    }
    out.solid = Invert(HoleFromCover(cover, wall.margin));
    out.boxes = CoverWithRects(out.solid);
    out.mesh = BuildMesh(out.solid, out.boxes);
    return out;
}

namespace {

struct MeshBuilder {
    WallMesh& mesh;

    Vector3 Corner(int x, int y, float z) const {
        return {-WallBaker::kWidth * 0.5f + static_cast<float>(x) * WallBaker::kCellSize,
                static_cast<float>(y) * WallBaker::kCellSize, z};
    }
    // A quad a-b-c-d (around its edge) facing `normal`; wound clockwise seen from the front.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
        Vector3 e1 = b - a, e2 = c - a;
        Vector3 cross(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
        if (cross.x * normal.x + cross.y * normal.y + cross.z * normal.z < 0)
            std::swap(b, d);
        auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (Vector3 p : {a, b, c, d}) {
            mesh.vertices.push_back(p);
            mesh.normals.push_back(normal);
            mesh.uv.push_back(
                Vector2((p.x + WallBaker::kWidth * 0.5f) / WallBaker::kWidth, p.y / WallBaker::kHeight));
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            mesh.triangles.push_back(base + i);
    }
};

}  // namespace

WallMesh WallBaker::BuildMesh(const MaskGrid& solid, const std::vector<CellRect>& boxes) {
    WallMesh mesh;
    MeshBuilder b{mesh};
    const float front = -kThickness * 0.5f, back = kThickness * 0.5f;
    for (const CellRect& r : boxes) {
        const int x1 = r.x + r.width, y1 = r.y + r.height;
        b.Quad(b.Corner(r.x, r.y, front), b.Corner(r.x, y1, front), b.Corner(x1, y1, front),
               b.Corner(x1, r.y, front), Vector3(0, 0, -1));
        b.Quad(b.Corner(r.x, r.y, back), b.Corner(r.x, y1, back), b.Corner(x1, y1, back),
               b.Corner(x1, r.y, back), Vector3(0, 0, 1));
    }
    // Horizontal sides: the line between rows y - 1 and y, merged into runs of one facing.
    for (int y = 0; y <= solid.height; ++y) {
        int x = 0;
        while (x < solid.width) {
            const bool below = solid.At(x, y - 1), above = solid.At(x, y);
            if (below == above) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < solid.width && solid.At(end, y - 1) == below && solid.At(end, y) == above)
                ++end;
            b.Quad(b.Corner(x, y, front), b.Corner(end, y, front), b.Corner(end, y, back),
                   b.Corner(x, y, back), Vector3(0, below ? 1.0f : -1.0f, 0));
            x = end;
        }
    }
    // Vertical sides: the line between columns x - 1 and x.
    for (int x = 0; x <= solid.width; ++x) {
        int y = 0;
        while (y < solid.height) {
            const bool left = solid.At(x - 1, y), right = solid.At(x, y);
            if (left == right) {
                ++y;
                continue;
            }
            int end = y + 1;
            while (end < solid.height && solid.At(x - 1, end) == left && solid.At(x, end) == right)
                ++end;
            b.Quad(b.Corner(x, y, front), b.Corner(x, end, front), b.Corner(x, end, back),
                   b.Corner(x, y, back), Vector3(left ? 1.0f : -1.0f, 0, 0));
            y = end;
        }
    }
    return mesh;
}
