/*
 * Writes small JSON files into the test's store and loads them back through Resources, checking
 * geometry, references to it and the error text for bad input. A mesh is loaded first on its own,
 * then through a scene's MeshFilter, then through a template that is instantiated. Files are
 * written with their .json ending but asked for without it. Each test writes its files before its
 * first load, because scenes and templates refer to their mesh by path.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "tests/platform/assets/StoreFixture.h"

namespace sgtest {
namespace {

using namespace platform;

// A unit square in the z = 0 plane, two clockwise triangles seen from -z.
const char* const kSquare = R"({ "type": "Mesh",
  "vertices": [[0, 0, 0], [0, 1, 0], [1, 1, 0], [1, 0, 0]],
  "uv": [[0, 0], [0, 1], [1, 1], [1, 0]],
  "triangles": [0, 1, 2, 0, 2, 3] })";

class MeshAssetTest : public StoreTest {};

TEST_F(MeshAssetTest, AMeshFileLoadsFromTheStore) {
    Write("Meshes/Square.json", kSquare);
    std::string error;
    Ref<Mesh> mesh = Resources::LoadAsset("Meshes/Square", typeid(Mesh), error).As<Mesh>();
    ASSERT_TRUE(mesh) << error;
    // Two triangles of three indices make 6, over only 4 vertices, because corners 0 and 2 belong
    // to both triangles.
    EXPECT_EQ(mesh->vertexCount(), 4);
    EXPECT_EQ(mesh->triangles().size(), 6u);
    // The uv list keeps the file's order: entry 2 goes with vertex 2, the corner at (1, 1, 0).
    EXPECT_EQ(mesh->uv()[2], Vector2(1, 1));
    // No normals in the file: from the triangles, (b - a) x (c - a) = (0, 1, 0) x (1, 1, 0) = -z.
    ASSERT_EQ(mesh->normals().size(), 4u);
    // The second triangle agrees: (1, 1, 0) x (1, 0, 0) = (0, 0, -1), so the shared corners 0 and
    // 2 get the same normal as the others.
    for (const Vector3& n : mesh->normals())
        EXPECT_EQ(n, Vector3(0, 0, -1));
    // x and y run from 0 to 1, which puts the centre at 0.5. size() is the full extent, 1 and not
    // 0.5, and a flat square has no depth.
    EXPECT_EQ(mesh->bounds().center, Vector3(0.5f, 0.5f, 0));
    EXPECT_EQ(mesh->bounds().size(), Vector3(1, 1, 0));
}

TEST_F(MeshAssetTest, ASceneObjectCarriesItsMeshFromAFile) {
    Write("Meshes/Square.json", kSquare);
    Write("Scenes/Board.json", R"({ "objects": [
  { "id": "b", "name": "Board", "tag": "Untagged", "layer": 0, "active": true,
    "transform": { "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1] },
    "components": [ { "type": "MeshFilter", "fields": { "_mesh": { "asset": "Meshes/Square" } } } ],
    "children": [] } ] })");
    ASSERT_TRUE(LoadScene("Scenes/Board", scene())) << log.Dump();
    SceneObject* board = scene().Find("Board");
    ASSERT_NE(board, nullptr);
    Ref<MeshFilter> filter = board->GetComponent<MeshFilter>();
    // The && stops at an empty filter, so sharedMesh() is called only on a component that was
    // found.
    ASSERT_TRUE(filter && filter->sharedMesh());
    EXPECT_EQ(filter->sharedMesh()->vertexCount(), 4);
    EXPECT_EQ(filter->sharedMesh()->triangles().size(), 6u);
}

// A copy keeps the mesh its original holds, from a file or built in: copying the built-in shape
// setting after the mesh once turned every instantiated file mesh into the default cube.
TEST_F(MeshAssetTest, AnInstantiatedCopyKeepsItsMesh) {
    Write("Meshes/Square.json", kSquare);
    Write("Boards/FromFile.json", R"({ "objects": [ { "id": "b", "name": "Board",
    "components": [ { "type": "MeshFilter", "fields": { "_mesh": { "asset": "Meshes/Square" } } } ] } ] })");
    Write("Boards/BuiltIn.json", R"({ "objects": [ { "id": "b", "name": "Ball",
    "components": [ { "type": "MeshFilter", "fields": { "primitive": "Sphere" } } ] } ] })");
    struct Row {
        const char* path;
        Ref<Mesh> expected;
    };
    std::string error;
    // Loaded before the templates so that the file row has an object to compare with. The row
    // passes only if the template's reference to this path leads to this same Mesh.
    Ref<Mesh> square = Resources::LoadAsset("Meshes/Square", typeid(Mesh), error).As<Mesh>();
    ASSERT_TRUE(square) << error;
    for (const Row& row :
         {Row{"Boards/FromFile", square}, Row{"Boards/BuiltIn", Mesh::Builtin(PrimitiveType::Sphere)}}) {
        Ref<SceneObject> original = Resources::LoadTemplate(row.path, error);
        ASSERT_TRUE(original) << row.path << ": " << error;
        Ref<SceneObject> copy = Instantiate(*original);
        ASSERT_TRUE(copy) << row.path;
        Ref<MeshFilter> filter = copy->GetComponent<MeshFilter>();
        ASSERT_TRUE(filter) << row.path;
        // Compares addresses, not geometry: the copy must share the mesh object, so a duplicate
        // with equal vertices would fail too.
        EXPECT_EQ(filter->sharedMesh().get(), row.expected.get()) << row.path;
    }
}

// One malformed file and a piece of the message expected for it.
struct BadMesh {
    const char* text;
    const char* field;  // what the error line must name
};

class MalformedMeshTest : public StoreTest, public ::testing::WithParamInterface<BadMesh> {};

TEST_P(MalformedMeshTest, IsRefusedNamingTheFileAndTheField) {
    Write("Meshes/Bad.json", GetParam().text);
    std::string error;
    // The path is valid and the file exists, so a refusal can only come from its contents.
    Ref<Mesh> mesh = Resources::LoadAsset("Meshes/Bad", typeid(Mesh), error).As<Mesh>();
    EXPECT_FALSE(mesh);
    // The message must give the file with its .json ending, although the request left it out.
    EXPECT_NE(error.find("Meshes/Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().field), std::string::npos) << error;
}

// Each text breaks one rule, so the message can be tied to it. Positions in messages count from 0:
// "vertices"[1] is the second vertex, [0, 1], which lacks a number. Three vertices allow indices 0
// to 2, so the 3 at position 2 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedMeshTest,
    ::testing::Values(BadMesh{R"({"type": "Mesh", "triangles": [0, 1, 2]})", "\"vertices\" is missing"},
                      BadMesh{R"({"type": "Mesh", "vertices": [[0, 0, 0], [0, 1], [1, 0, 0]],
                                  "triangles": [0, 1, 2]})",
                              "\"vertices\"[1] must be 3 numbers"},
                      BadMesh{R"({"type": "Mesh", "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]],
                                  "triangles": [0, 1, 3]})",
                              "\"triangles\"[2] must be a vertex index 0..2"},
                      BadMesh{R"({"type": "Mesh", "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]],
                                  "triangles": [0, 1]})",
                              "three a triangle"},
                      BadMesh{R"({"type": "Mesh", "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]],
                                  "normals": [[0, 0, -1]], "triangles": [0, 1, 2]})",
                              "\"normals\" has 1 entries for 3 vertices"},
                      BadMesh{R"({"type": "Mesh", "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]],
                                  "triangles": [0, 1, 2], "colour": [[1, 0, 0, 1]]})",
                              "unknown field \"colour\""}));

}  // namespace
}  // namespace sgtest
