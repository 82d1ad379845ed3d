#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ObjectRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "tests/platform/render/RenderFixture.h"
#include "tests/support/EngineTest.h"

namespace sgtest {
namespace {

using namespace platform;

// Primitive values a file or a cast can carry that name no built-in shape: just past the end,
// further past, one that would land far outside a six-slot table, and negative ones.
const int kOutside[] = {6, 7, 64, -1, 100000};

using MeshGuardTest = EngineTest;

TEST_F(MeshGuardTest, BuiltinShapesKeepTheirDocumentedGeometry) {
    // Counted by hand from the shapes' descriptions: a quad is 4 corners, a cube 6 faces of 4.
    ASSERT_TRUE(Mesh::Builtin(PrimitiveType::Quad));
    EXPECT_EQ(Mesh::Builtin(PrimitiveType::Quad)->vertexCount(), 4);
    EXPECT_EQ(Mesh::Builtin(PrimitiveType::Cube)->vertexCount(), 24);
    EXPECT_EQ(Mesh::Builtin(PrimitiveType::Cube)->name(), "Cube");
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(MeshGuardTest, ValueOutsideTheBuiltinSetGivesNoMeshAndSaysWhich) {
    for (int value : kOutside) {
        log.Clear();
        const auto type = static_cast<PrimitiveType>(value);
        EXPECT_FALSE(Mesh::Builtin(type)) << "value " << value;
        EXPECT_TRUE(log.HasError("primitive type " + std::to_string(value) + " is not a built-in shape"))
            << "value " << value << ": " << log.Dump();

        Ref<Mesh> own = New<Mesh>();
        Mesh::Build(PrimitiveType::Cube, *own);
        Mesh::Build(type, *own);
        EXPECT_EQ(own->vertexCount(), 0) << "value " << value;
        EXPECT_TRUE(own->triangles().empty()) << "value " << value;

        const std::size_t rootsBefore = scene().roots().size();
        EXPECT_FALSE(Primitives::CreatePrimitive(type)) << "value " << value;
        EXPECT_EQ(scene().roots().size(), rootsBefore) << "value " << value << ": nothing is created";
        EXPECT_EQ(log.CountErrors(), 3) << "value " << value << ": " << log.Dump();
    }
    // The table is intact afterwards.
    EXPECT_EQ(Mesh::Builtin(PrimitiveType::Quad)->vertexCount(), 4);
}

// A mesh filter given a number outside the set draws nothing: the camera's clear colour stays where
// the shape would be, and the frame goes on. Files cannot name such a number (the loader refuses
// it), so code asks for the built-in shape of that number.
TEST_F(RenderTest, FilterWithPrimitiveOutsideTheSetDrawsNothing) {
    const Color background(0.2f, 0.4f, 0.6f, 1);
    AddCamera({0, 0, -10}, background, true);
    for (int value : kOutside) {
        log.Clear();
        SceneObject& shape = AddShape(PrimitiveType::Cube, {0, 0, 0}, Color(1, 0, 0, 1));
        MeshFilter& filter = *shape.GetComponent<MeshFilter>();
        filter.sharedMesh(Mesh::Builtin(static_cast<PrimitiveType>(value)));
        EXPECT_FALSE(filter.sharedMesh()) << "value " << value;
        EXPECT_TRUE(log.HasError("primitive type " + std::to_string(value))) << log.Dump();
        Draw();
        EXPECT_TRUE(SameRgb(background, ScreenPixel(32, 32))) << "value " << value;
        DestroyImmediate(&shape);
    }
}

// Geometry that changes from frame to frame is written into the mesh's existing GPU buffers while
// it fits them and gets new ones when it outgrows them; every frame shows the current geometry.
// The orthographic camera sees x and y from -5 to 5 on the 64 x 64 screen; quad c covers the
// column from x = 2c - 4 to 2c - 2, between y = -1 and 1.
TEST_F(RenderTest, AChangingMeshAlwaysDrawsItsCurrentGeometry) {
    struct Row {
        const char* name;
        std::vector<int> columns;  // quads, in this order
        int drawnIndices;          // -1: all of them
        bool lit[4];               // columns seen lit
    };
    const Row rows[] = {
        {"first upload", {0, 1}, -1, {true, true, false, false}},
        {"moved, same size", {2, 3}, -1, {false, false, true, true}},
        {"fewer quads", {1}, -1, {false, true, false, false}},
        {"more than reserved", {0, 1, 2}, -1, {true, true, true, false}},
        {"only the first quad's indices drawn", {3, 1, 2}, 6, {false, false, false, true}},
        {"all indices drawn again", {3, 1, 2}, -1, {false, true, true, true}},
    };
    AddCamera(Vector3(0, 0, -5), Color::black(), true);
    Ref<Mesh> mesh = New<Mesh>();
    mesh->ReserveDynamic(8, 12);  // room for two quads
    SceneObject& shape = AddShape(PrimitiveType::Quad, Vector3(), Color::white());
    shape.GetComponent<MeshFilter>()->sharedMesh(mesh);
    for (const Row& row : rows) {
        std::vector<Vector3> vertices;
        std::vector<std::uint32_t> triangles;
        for (int c : row.columns) {
            const float x0 = 2.0f * static_cast<float>(c) - 4.0f, x1 = x0 + 2.0f;
            const auto a = static_cast<std::uint32_t>(vertices.size());
            vertices.insert(vertices.end(),
                            {Vector3(x0, -1, 0), Vector3(x1, -1, 0), Vector3(x1, 1, 0), Vector3(x0, 1, 0)});
            triangles.insert(triangles.end(), {a, a + 3, a + 2, a, a + 2, a + 1});
        }
        mesh->vertices(vertices);
        mesh->triangles(triangles);
        mesh->DrawIndexPrefix(row.drawnIndices);
        Draw();
        for (int c = 0; c < 4; ++c) {
            const int x = static_cast<int>(32.0f + (2.0f * static_cast<float>(c) - 3.0f) * 6.4f);
            EXPECT_EQ(ScreenPixel(x, 32).r > 0.5f, row.lit[c]) << row.name << ": column " << c;
        }
    }
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

}  // namespace
}  // namespace sgtest
