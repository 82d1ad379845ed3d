/*
 * Projects a posed character along z and marks the grid cells whose centres it covers. Load comes
 * first, then Pose, then Cover, which reads the transforms as they stand and can be repeated for
 * further poses. Cover converts points to cell units and passes meshes to FillTriangle, box
 * colliders to FillBox and round ones to FillStadium. These only ever set cells, so the result is
 * the union of the shapes, whatever their order.
 */
#include "tools/levelbake/PoseRaster.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

// Drawn on the CPU rather than read back from a GL frame: the result is the same on every
// machine (a committed level must bake again byte for byte), needs no context, and can add the
// colliders, which a picture does not show.

using namespace platform;

namespace {

struct Point {
    float x = 0;
    float y = 0;
};

// Cell-space coordinates of a world point (x, y only: the view is along +z).
Point ToCells(const RasterFrame& f, Vector3 p) {
    // Whole numbers are cell borders and centres lie at + 0.5. With left = -2.25 and cells of
    // 0.0125, world x = 0 becomes 180.
    return {(p.x - f.left) / f.cellSize, (p.y - f.bottom) / f.cellSize};
}

// Twice the signed area of a, b, c: positive when c lies left of the line from a to b, zero when
// it is on it. For (0,0), (4,0), (0,3) it is 12.
float Edge(Point a, Point b, Point c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

void FillTriangle(MaskGrid& grid, Point a, Point b, Point c) {
    const float area = Edge(a, b, c);
    if (area == 0)
        return;  // seen edge-on; its neighbours cover the same ground
    // The bounds are clamped because Set does not check them; a triangle wholly outside gives an
    // empty range. Floor matters for the upper ends: a plain cast would turn -0.3 into 0 and keep
    // column 0 in play.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(grid.width - 1, static_cast<int>(std::floor(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(grid.height - 1, static_cast<int>(std::floor(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            Point p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            float w0 = Edge(b, c, p), w1 = Edge(c, a, p), w2 = Edge(a, b, p);
            // Both windings count, so faces turned away from the view fill too. A centre exactly
            // on an edge is inside, so triangles sharing that edge leave no gap there. A sliver
            // that passes between centres sets nothing; WallBaker::HoleFromCover widens its radius
            // for such losses.
            bool inside = area > 0 ? (w0 >= 0 && w1 >= 0 && w2 >= 0) : (w0 <= 0 && w1 <= 0 && w2 <= 0);
            if (inside)
                grid.Set(x, y, true);
        }
    }
}

// Every cell centre within `radius` cells of the segment a-b (a disc when a == b).
void FillStadium(MaskGrid& grid, Point a, Point b, float radius) {
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - radius)));
    const int x1 = std::min(grid.width - 1, static_cast<int>(std::floor(std::max(a.x, b.x) + radius)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - radius)));
    const int y1 = std::min(grid.height - 1, static_cast<int>(std::floor(std::max(a.y, b.y) + radius)));
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float px = static_cast<float>(x) + 0.5f - a.x, py = static_cast<float>(y) + 0.5f - a.y;
            // The nearest point of the segment, as a fraction from a to b. For a = (0,0), b =
            // (4,0) and the centre (5.5, 0.5), t clamps to 1 and the squared distance is 1.5^2 +
            // 0.5^2 = 2.5. Zero length, as for a sphere or a capsule seen end-on, would divide by
            // zero.
            float t = lengthSquared > 0 ? std::clamp((px * dx + py * dy) / lengthSquared, 0.0f, 1.0f) : 0.0f;
            float ex = px - t * dx, ey = py - t * dy;
            if (ex * ex + ey * ey <= radius * radius)
                grid.Set(x, y, true);
        }
    }
}

void FillBox(MaskGrid& grid, const RasterFrame& f, const Matrix4x4& m, Vector3 c, Vector3 h) {
    Point corner[8];
    // Bits 0, 1 and 2 of i choose the + side in x, y and z, so corner 5 is (+x, -y, +z). The face
    // table relies on this numbering and lists corners around each face, so that the diagonal
    // split fills it.
    for (int i = 0; i < 8; ++i) {
        Vector3 local(c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y),
                      c.z + ((i & 4) ? h.z : -h.z));
        corner[i] = ToCells(f, m.MultiplyPoint3x4(local));
    }
    // The projection of a box is the union of its faces' projections.
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                     {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& q : kFaces) {
        FillTriangle(grid, corner[q[0]], corner[q[1]], corner[q[2]]);
        FillTriangle(grid, corner[q[0]], corner[q[2]], corner[q[3]]);
    }
}

// Mirrored axes have negative scale, hence fabs. Under uneven scale the largest axis wins, so a
// round shape is drawn too wide rather than too narrow.
float LargestScale(const Transform& t) {
    Vector3 s = t.lossyScale();
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

}  // namespace

bool PoseRaster::Load(const std::string& characterPath, const std::string& state, std::string& error) {
    return _body.Load(characterPath, state, error);
}

void PoseRaster::Pose(float normalizedTime) {
    _body.Pose(normalizedTime);
}

MaskGrid PoseRaster::Cover(const RasterFrame& frame) const {
    MaskGrid grid(frame.width, frame.height);
    SceneObject* character = _body.character();
    if (!character)
        return grid;
    for (const Ref<MeshRenderer>& renderer : character->GetComponentsInChildren<MeshRenderer>()) {
        if (!renderer->enabled())
            continue;
        Ref<MeshFilter> filter = renderer->sceneObject().GetComponent<MeshFilter>();
        Ref<Mesh> mesh = filter ? filter->sharedMesh() : Ref<Mesh>();
        if (!mesh)
            continue;
        const Matrix4x4& m = renderer->sceneObject().transform().localToWorldMatrix();
        const std::vector<Vector3>& vertices = mesh->vertices();
        const std::vector<std::uint32_t>& triangles = mesh->triangles();
        // Triangles share vertices, so each vertex is projected once and then looked up by index.
        std::vector<Point> projected(vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i)
            projected[i] = ToCells(frame, m.MultiplyPoint3x4(vertices[i]));
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
            FillTriangle(grid, projected[triangles[i]], projected[triangles[i + 1]],
                         projected[triangles[i + 2]]);
    }
    std::vector<ShapePrimitive> pieces;
    for (const Ref<Collider>& collider : character->GetComponentsInChildren<Collider>()) {
        if (!collider->enabled())
            continue;
        const Transform& t = collider->sceneObject().transform();
        const Matrix4x4& m = t.localToWorldMatrix();
        // The vector is reused between colliders; a leftover piece would be drawn with the wrong
        // matrix.
        pieces.clear();
        collider->GetPrimitives(pieces);
        for (const ShapePrimitive& p : pieces) {
            if (p.kind == ShapePrimitive::Kind::Box) {
                FillBox(grid, frame, m, p.center, p.halfExtents);
            } else {
                // Spheres and capsules: the segment between the cap centres, drawn wide.
                Vector3 axis;
                // The height includes both caps: height 2 and radius 0.3 put the cap centres 0.7
                // from the middle. A capsule no taller than its caps becomes a sphere.
                float half = p.kind == ShapePrimitive::Kind::Capsule
                                 ? std::max(0.0f, p.height * 0.5f - p.radius)
                                 : 0.0f;
                if (p.direction == 0)
                    axis = Vector3(half, 0, 0);
                else if (p.direction == 2)
                    axis = Vector3(0, 0, half);
                else
                    axis = Vector3(0, half, 0);
                Point a = ToCells(frame, m.MultiplyPoint3x4(p.center - axis));
                Point b = ToCells(frame, m.MultiplyPoint3x4(p.center + axis));
                // The matrix has already scaled the end points but not the radius, so it is scaled
                // here and turned into cells: 0.1 at scale 1 with cells of 0.0125 is 8.
                FillStadium(grid, a, b, p.radius * LargestScale(t) / frame.cellSize);
            }
        }
    }
    return grid;
}
