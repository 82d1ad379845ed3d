#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/ObjectRegistry.h"
#include "platform/render/BoxSurface.h"
#include "platform/render/Mesh.h"
#include "tests/support/EngineTest.h"

namespace sgtest {
namespace {

using namespace platform;

using BoxSurfaceTest = EngineTest;

Ref<Mesh> CubeCopy() {
    Ref<Mesh> cube = Mesh::Builtin(PrimitiveType::Cube);
    Ref<Mesh> copy = New<Mesh>();
    copy->vertices(cube->vertices());
    copy->normals(cube->normals());
    copy->uv(cube->uv());
    copy->triangles(cube->triangles());
    return copy;
}

// The sign of (b - a) x (c - a) . normal of the built-in cube's triangles: the engine's front.
float CubeFrontSign() {
    Ref<Mesh> cube = Mesh::Builtin(PrimitiveType::Cube);
    const auto& v = cube->vertices();
    const auto& t = cube->triangles();
    const Vector3 cross = Vector3::Cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]);
    return Vector3::Dot(cross, cube->normals()[t[0]]) > 0 ? 1.0f : -1.0f;
}

// What a surface encloses (divergence theorem) and its area, checking on the way that every
// triangle faces the way its normals say, with the cube's winding.
struct Measured {
    double volume = 0;
    double area = 0;
    int wronglyWound = 0;
};
Measured Measure(const MergedArrays& a) {
    Measured m;
    const float front = CubeFrontSign();
    for (std::size_t t = 0; t + 2 < a.triangles.size(); t += 3) {
        const Vector3 p0 = a.vertices[a.triangles[t]], p1 = a.vertices[a.triangles[t + 1]],
                      p2 = a.vertices[a.triangles[t + 2]];
        const Vector3 cross = Vector3::Cross(p1 - p0, p2 - p0);
        const Vector3 n = a.normals[a.triangles[t]];
        if ((Vector3::Dot(cross, n) > 0 ? 1.0f : -1.0f) != front)
            ++m.wronglyWound;
        const Vector3 outward = cross * front;  // twice the area, outwards
        m.area += 0.5 * outward.magnitude();
        m.volume += Vector3::Dot(p0, outward) / 6.0;
    }
    return m;
}

Matrix4x4 Box(Vector3 centre, Vector3 size, Vector3 euler = {0, 0, 0}) {
    return Matrix4x4::TRS(centre, Quaternion::Euler(euler), size);
}

TEST_F(BoxSurfaceTest, ReadsOnlyClosedEvenlyMappedBoxes) {
    BoxSurface surface;
    EXPECT_TRUE(surface.Read(*Mesh::Builtin(PrimitiveType::Cube)));
    EXPECT_FALSE(surface.Read(*Mesh::Builtin(PrimitiveType::Sphere)));
    EXPECT_FALSE(surface.Read(*Mesh::Builtin(PrimitiveType::Quad))) << "flat";

    Ref<Mesh> open = CubeCopy();
    std::vector<std::uint32_t> fewer = open->triangles();
    fewer.resize(fewer.size() - 6);  // one face gone
    open->triangles(fewer);
    EXPECT_FALSE(surface.Read(*open)) << "open";

    Ref<Mesh> spotted = CubeCopy();
    std::vector<Color> colours(spotted->vertices().size(), Color::white());
    colours[3] = Color(1, 0, 0, 1);
    spotted->colors(colours);
    EXPECT_FALSE(surface.Read(*spotted)) << "a vertex of another colour";

    Ref<Mesh> warped = CubeCopy();
    std::vector<Vector2> uv = warped->uv();
    uv[0] = uv[0] + Vector2(0.3f, 0.1f);
    warped->uv(uv);
    EXPECT_FALSE(surface.Read(*warped)) << "a uv off the face's even mapping";
}

// Boxes in several layouts; whatever the cut, the outside encloses the union's volume, has the
// union's area and faces outwards. Volumes and areas worked out by hand.
struct Layout {
    const char* name;
    std::vector<Matrix4x4> boxes;
    double volume;
    double area;
};
void PrintTo(const Layout& l, std::ostream* os) {
    *os << l.name;
}

class BoxUnionTest : public EngineTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(BoxUnionTest, OutsideEnclosesTheUnion) {
    const Layout& layout = GetParam();
    BoxSurface surface;
    ASSERT_TRUE(surface.Read(*Mesh::Builtin(PrimitiveType::Cube)));
    for (bool across : {false, true}) {
        MergedArrays out;
        ASSERT_TRUE(surface.Append(layout.boxes, across, out)) << layout.name;
        const Measured m = Measure(out);
        EXPECT_NEAR(m.volume, layout.volume, 1e-4) << layout.name << (across ? ", joined" : "");
        EXPECT_NEAR(m.area, layout.area, 1e-4) << layout.name << (across ? ", joined" : "");
        EXPECT_EQ(m.wronglyWound, 0) << layout.name << (across ? ", joined" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BoxUnionTest,
    ::testing::Values(
        Layout{"one", {Box({0, 0, 0}, {1, 1, 1})}, 1, 6},
        Layout{"two_touching", {Box({0, 0, 0}, {1, 1, 1}), Box({1, 0, 0}, {1, 1, 1})}, 2, 10},
        Layout{"an_l_of_three",
               {Box({0, 0, 0}, {1, 1, 1}), Box({1, 0, 0}, {1, 1, 1}), Box({0, 1, 0}, {1, 1, 1})},
               3,
               14},
        Layout{"overlapping_by_half", {Box({0, 0, 0}, {1, 1, 1}), Box({0.5f, 0, 0}, {1, 1, 1})}, 1.5, 8},
        // 2 x 1 x 1 turned a right angle about z is 1 x 2 x 1; the mirrored one shares its top
        Layout{"turned_and_mirrored",
               {Box({0, 0, 0}, {2, 1, 1}, {0, 0, 90}), Box({0, 1.5f, 0}, {-1, 1, 1})},
               3,
               14},
        // a ring: a 3 x 3 slab without its middle, the hole's sides inside it
        Layout{"ring_of_eight",
               {Box({-1, -1, 0}, {1, 1, 1}), Box({0, -1, 0}, {1, 1, 1}), Box({1, -1, 0}, {1, 1, 1}),
                Box({-1, 0, 0}, {1, 1, 1}), Box({1, 0, 0}, {1, 1, 1}), Box({-1, 1, 0}, {1, 1, 1}),
                Box({0, 1, 0}, {1, 1, 1}), Box({1, 1, 0}, {1, 1, 1})},
               8,
               2 * 8 + 12 + 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoxSurfaceTest, NineBoxesLaidAsOneSlabJoinIntoOneBox) {
    std::vector<Matrix4x4> boxes;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            boxes.push_back(Box({static_cast<float>(x), static_cast<float>(y), 0}, {1, 1, 0.2f}));
    BoxSurface surface;
    ASSERT_TRUE(surface.Read(*Mesh::Builtin(PrimitiveType::Cube)));
    MergedArrays joined, kept;
    ASSERT_TRUE(surface.Append(boxes, true, joined));
    ASSERT_TRUE(surface.Append(boxes, false, kept));
    EXPECT_EQ(joined.triangles.size(), 36u) << "six faces of two triangles";
    // Not joined: 9 fronts, 9 backs and the 12 outer sides, two triangles each.
    EXPECT_EQ(kept.triangles.size(), (9u + 9u + 12u) * 6u);
}

TEST_F(BoxSurfaceTest, UnjoinedFacesKeepEachBoxsUv) {
    // One box seen alone: every corner it gives has the uv the cube has at that corner of that
    // face (scaled and moved, so positions are mapped back).
    Ref<Mesh> cube = Mesh::Builtin(PrimitiveType::Cube);
    BoxSurface surface;
    ASSERT_TRUE(surface.Read(*cube));
    const Matrix4x4 m = Box({3, -1, 2}, {2, 0.5f, -1.5f});
    MergedArrays out;
    ASSERT_TRUE(surface.Append({m}, false, out));
    ASSERT_EQ(out.vertices.size(), 24u);
    for (std::size_t i = 0; i < out.vertices.size(); ++i) {
        bool found = false;
        for (std::size_t k = 0; k < cube->vertices().size() && !found; ++k) {
            const Vector3 p = m.MultiplyPoint(cube->vertices()[k]);
            // on the axes, the matrix turns a normal as the inverse transpose does, mirrored
            // axes included
            const Vector3 n = m.MultiplyVector(cube->normals()[k]).normalized();
            if ((p - out.vertices[i]).magnitude() < 1e-4f && (n - out.normals[i]).magnitude() < 1e-3f)
                found = (cube->uv()[k] - out.uv[i]).magnitude() < 1e-4f;
        }
        EXPECT_TRUE(found) << "corner " << i;
    }
}

TEST_F(BoxSurfaceTest, ABoxTurnedOffTheAxesLeavesTheOutputAlone) {
    BoxSurface surface;
    ASSERT_TRUE(surface.Read(*Mesh::Builtin(PrimitiveType::Cube)));
    MergedArrays out;
    out.vertices.push_back({1, 2, 3});
    EXPECT_FALSE(
        surface.Append({Box({0, 0, 0}, {1, 1, 1}), Box({1, 0, 0}, {1, 1, 1}, {0, 45, 0})}, true, out));
    EXPECT_EQ(out.vertices.size(), 1u);
    EXPECT_TRUE(out.triangles.empty());
}

}  // namespace
}  // namespace sgtest
