#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace sgtest
