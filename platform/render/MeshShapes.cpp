/*
 * Generates vertices, normals, texture coordinates and indices for the built-in shapes.
 * Mesh::Build picks a shape function, which fills a fresh Builder, and the Builder then moves its
 * arrays into the mesh. Several shape functions compute indices from zero instead of keeping what
 * Add returned, so they need an empty Builder and a fixed order of Add calls.
 */
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"

// The built-in shapes. Triangles are wound clockwise seen from outside; AddTriangle checks each
// against the outward normal instead of trusting hand-ordered indices.

namespace platform {
namespace {

// v, n and uv grow together in Add, so one index names the same vertex in all three; t holds three
// such indices per triangle.
struct Builder {
    std::vector<Vector3> v;
    std::vector<Vector3> n;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> t;

    std::uint32_t Add(Vector3 p, Vector3 normal, Vector2 tex) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(tex);
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    // The vertices must already be added, since their positions and normals decide the winding.
    // For the first triangle of Quad the edges (1, 0, 0) and (1, 1, 0) cross to (0, 0, 1), while
    // the normals sum to (0, 0, -3); the dot product is -3, so b and c are swapped.
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        Vector3 front = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        Vector3 outward = n[a] + n[b] + n[c];
        if (Vector3::Dot(front, outward) < 0)
            std::swap(b, c);
        t.push_back(a), t.push_back(b), t.push_back(c);
    }
    // The corners must follow the outline, in either direction, because the quad is split along a
    // to c.
    void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        AddTriangle(a, b, c);
        AddTriangle(a, c, d);
    }
    void Into(Mesh& mesh) {
        mesh.Clear();
        mesh.vertices(std::move(v));
        mesh.normals(std::move(n));
        mesh.uv(std::move(uv));
        mesh.triangles(std::move(t));
    }
};

void Box(Builder& b) {
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vector3 nrm : normals) {
        // The up vector must not be parallel to the normal, or the cross product below would be
        // zero and the face would collapse. The top face takes up = (0, 0, 1), which gives side =
        // (-1, 0, 0).
        Vector3 up = std::fabs(nrm.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        Vector3 side = Vector3::Cross(up, nrm);
        std::uint32_t i[4];
        const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
        // Each face gets four vertices of its own, 24 in all, so that normals stay flat across the
        // edges.
        for (int k = 0; k < 4; ++k)
            i[k] = b.Add(nrm * 0.5f + side * (0.5f * su[k]) + up * (0.5f * sv[k]), nrm,
                         Vector2((su[k] + 1) * 0.5f, (sv[k] + 1) * 0.5f));
        b.AddQuad(i[0], i[1], i[2], i[3]);
    }
}

// A sphere of `radius` cut at its equator and stretched by `halfLength` up and down (a capsule;
// 0 gives a sphere).
void Capsule(Builder& b, float radius, float halfLength, int segments, int rings) {
    // The rings count has to be even for this row to be the equator: 16 rings put it at row 8,
    // where phi is half of PI.
    const int half = rings / 2;
    for (int r = 0; r <= rings; ++r) {
        float phi = Mathf::PI * r / rings;  // 0 at the top
        float y = std::cos(phi) * radius;
        float ring = std::sin(phi) * radius;
        float offset = r <= half ? halfLength : -halfLength;
        // The last column repeats the position of the first, so that u can reach 1 at the seam
        // instead of jumping back to 0.
        for (int s = 0; s <= segments; ++s) {
            float theta = 2 * Mathf::PI * s / segments;
            Vector3 dir(std::sin(theta) * std::sin(phi), std::cos(phi), std::cos(theta) * std::sin(phi));
            Vector3 p(std::sin(theta) * ring, y + offset, std::cos(theta) * ring);
            b.Add(p, dir, Vector2(static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings));
        }
        // A capsule has its equator twice, at +halfLength and -halfLength, and the band between
        // the two is the straight wall. The second rim must be added right here, because the index
        // formula below counts rows in the order they were added.
        if (halfLength > 0 && r == half) {
            for (int s = 0; s <= segments; ++s) {  // the lower rim of the straight part
                float theta = 2 * Mathf::PI * s / segments;
                Vector3 dir(std::sin(theta), 0, std::cos(theta));
                b.Add(Vector3(dir.x * radius, -halfLength, dir.z * radius), dir,
                      Vector2(static_cast<float>(s) / segments, 0.5f));
            }
        }
    }
    // This counts bands between vertex rows, not the rows themselves: 16 for the sphere and 17 for
    // the capsule, whose second rim adds one.
    int rows = rings + (halfLength > 0 ? 1 : 0);
    auto at = [&](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = at(r, s), c = at(r + 1, s + 1), bb = at(r, s + 1), d = at(r + 1, s);
            // At a pole all vertices of the row coincide, so one triangle of each cell would have
            // no area. The first band drops the one with two corners on the top pole, the last
            // band the one with two on the bottom.
            if (r != 0)
                b.AddTriangle(a, bb, c);
            if (r != rows - 1)
                b.AddTriangle(a, c, d);
        }
}

void Cylinder(Builder& b, int segments) {
    for (int s = 0; s <= segments; ++s) {
        float theta = 2 * Mathf::PI * s / segments;
        Vector3 dir(std::sin(theta), 0, std::cos(theta));
        b.Add(Vector3(dir.x * 0.5f, 1, dir.z * 0.5f), dir, Vector2(static_cast<float>(s) / segments, 1));
        b.Add(Vector3(dir.x * 0.5f, -1, dir.z * 0.5f), dir, Vector2(static_cast<float>(s) / segments, 0));
    }
    for (int s = 0; s < segments; ++s) {
        // Side vertices were added in pairs, top then bottom, so segment 3 starts at index 6 and
        // uses 6, 8, 9 and 7.
        std::uint32_t i = static_cast<std::uint32_t>(s * 2);
        b.AddQuad(i, i + 2, i + 3, i + 1);
    }
    // The caps add their rim again because its normals must point along y, while those of the wall
    // point outward.
    for (float y : {1.0f, -1.0f}) {
        Vector3 nrm(0, y, 0);
        std::uint32_t centre = b.Add(Vector3(0, y, 0), nrm, Vector2(0.5f, 0.5f));
        std::uint32_t first = static_cast<std::uint32_t>(b.v.size());
        for (int s = 0; s <= segments; ++s) {
            float theta = 2 * Mathf::PI * s / segments;
            b.Add(Vector3(std::sin(theta) * 0.5f, y, std::cos(theta) * 0.5f), nrm,
                  Vector2(0.5f + std::sin(theta) * 0.5f, 0.5f + std::cos(theta) * 0.5f));
        }
        // Both caps list their corners in the same order; AddTriangle flips those of the lower
        // one.
        for (int s = 0; s < segments; ++s)
            b.AddTriangle(centre, first + static_cast<std::uint32_t>(s),
                          first + static_cast<std::uint32_t>(s + 1));
    }
}

void Plane(Builder& b) {
    const int cells = 10;
    // Eleven points a side make ten cells, from (5, 5) with uv (1, 1) down to (-5, -5) with uv (0,
    // 0); x = 3 lies at 2 with u = 0.7.
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            b.Add(Vector3(5.0f - x, 0, 5.0f - z), Vector3(0, 1, 0),
                  Vector2(1.0f - static_cast<float>(x) / cells, 1.0f - static_cast<float>(z) / cells));
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            auto at = [&](int xx, int zz) { return static_cast<std::uint32_t>(zz * (cells + 1) + xx); };
            b.AddQuad(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
        }
}

void Quad(Builder& b) {
    Vector3 nrm(0, 0, -1);
    std::uint32_t a = b.Add({-0.5f, -0.5f, 0}, nrm, {0, 0});
    std::uint32_t c = b.Add({0.5f, -0.5f, 0}, nrm, {1, 0});
    std::uint32_t d = b.Add({0.5f, 0.5f, 0}, nrm, {1, 1});
    std::uint32_t e = b.Add({-0.5f, 0.5f, 0}, nrm, {0, 1});
    b.AddQuad(a, c, d, e);
}

}  // namespace

void Mesh::Build(PrimitiveType type, Mesh& mesh) {
    Builder b;
    // An unknown type is only logged here. It then matches no case, and Into still runs with empty
    // arrays, which clears whatever the mesh held.
    if (!IsBuiltinPrimitive(type))
        Log::Error(Str("[Render] Mesh::Build: primitive type ", static_cast<int>(type), " of mesh '",
                       mesh.name(), "' is not a built-in shape; the mesh is left empty"));
    switch (type) {
        case PrimitiveType::Cube:
            Box(b);
            break;
        case PrimitiveType::Sphere:
            Capsule(b, 0.5f, 0, 24, 16);
            break;
        case PrimitiveType::Capsule:
            Capsule(b, 0.5f, 0.5f, 24, 16);
            break;
        case PrimitiveType::Cylinder:
            Cylinder(b, 24);
            break;
        case PrimitiveType::Plane:
            Plane(b);
            break;
        case PrimitiveType::Quad:
            Quad(b);
            break;
    }
    b.Into(mesh);
}

}  // namespace platform
