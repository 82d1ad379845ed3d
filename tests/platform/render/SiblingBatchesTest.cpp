#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/core/ObjectRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "tests/platform/render/RenderFixture.h"

namespace sgtest {
namespace {

using namespace platform;

const Color kBlack(0, 0, 0, 1);
const Color kGreen(0, 1, 0, 1);

// Orthographic size 3 on the 64 x 64 screen: 64 / 6 px a unit, world (0, 0) at pixel (32, 32).
int Px(float world) {
    return static_cast<int>(32.0f + world * 64.0f / 6.0f);
}

class SiblingBatchesTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        AddCamera({0, 0, -10}, kBlack, true).orthographicSize(3);
    }

    long long DrawCounted() {
        RenderModule* module = scene().GetModule<RenderModule>();
        const long long before = module->drawCallCount();
        Draw();
        return module->drawCallCount() - before;
    }

    // A parent at `at` with a column of `count` boxes 0.5 apart, all of one material (lit ones
    // turned and squashed their own way, so that their normals tell a wrong merge).
    Transform& AddColumn(Vector3 at, int count, const Ref<Material>& material, bool lit) {
        Ref<SceneObject> parent = SceneObject::Create("Column");
        parent->transform().position(at);
        for (int i = 0; i < count; ++i) {
            Ref<SceneObject> box = SceneObject::Create("Box");
            box->transform().SetParent(&parent->transform(), false);
            box->transform().localPosition({0, -1.25f + 0.5f * static_cast<float>(i), 0});
            if (lit) {
                box->transform().localEulerAngles({15.0f * i, 25.0f + 10.0f * i, 5.0f});
                box->transform().localScale({0.9f, 0.35f, 0.6f + 0.05f * i});
            } else {
                box->transform().localScale({0.8f, 0.4f, 0.8f});
            }
            box->AddComponent<MeshFilter>().sharedMesh(Mesh::Builtin(PrimitiveType::Cube));
            box->AddComponent<MeshRenderer>().sharedMaterial(material);
        }
        return parent->transform();
    }

    Ref<Material> LitMaterial() {
        Ref<SceneObject> sun = SceneObject::Create("Sun");
        sun->transform().eulerAngles({40, 30, 0});
        Light& light = sun->AddComponent<Light>();
        light.type(LightType::Directional);
        light.intensity(1);
        Ref<Material> m = New<Material>(Shader::Find("Engine/Lit"));
        m->color(Color(0.9f, 0.7f, 0.4f, 1));
        return m;
    }

    Ref<Material> Green() {
        Ref<Material> m = New<Material>(Shader::Find("Engine/Unlit"));
        m->color(kGreen);
        return m;
    }

    // Marks every child as changed without changing it: the next frame draws them as they are.
    static void Touch(Transform& parent) {
        for (int i = 0; i < parent.childCount(); ++i)
            parent.GetChild(i)->localPosition(parent.GetChild(i)->localPosition());
    }
};

TEST_F(SiblingBatchesTest, StillChildrenDrawMergedWithTheSamePixelsAndFollowTheirParent) {
    Ref<Material> material = LitMaterial();
    Transform& left = AddColumn({-1.4f, 0, 0}, 6, material, true);
    Transform& right = AddColumn({1.4f, 0, 0}, 6, material, true);

    EXPECT_EQ(DrawCounted(), 1) << "first frame: the twelve boxes in one instanced call";
    const std::vector<unsigned char> separate = _screen;
    int lit = 0;
    for (std::size_t i = 0; i < separate.size(); i += 4)
        lit += separate[i] > 0 ? 1 : 0;
    ASSERT_GT(lit, kWidth * kHeight / 10) << "the boxes cover the screen in part";
    EXPECT_EQ(DrawCounted(), 2) << "still since the last frame: one merged mesh a column";
    // Vertices moved on the CPU round differently from the GPU's: at most a few edge pixels.
    EXPECT_LE(DifferingPixels(separate, _screen), kWidth * kHeight / 200);

    // The columns move and turn; the merges ride along, drawn with each parent's matrix.
    left.position({-1.0f, 0.3f, 0});
    left.eulerAngles({0, 40, 20});
    right.eulerAngles({30, 0, -15});
    EXPECT_EQ(DrawCounted(), 2);
    const std::vector<unsigned char> merged = _screen;
    Touch(left);
    Touch(right);
    EXPECT_EQ(DrawCounted(), 1) << "changed children are drawn as they are";
    EXPECT_LE(DifferingPixels(merged, _screen), kWidth * kHeight / 200);
}

// A lit wall of boxes with a hole, turned so that its tops and sides show: merged, it keeps only
// its outside, drawn with the pixels the boxes drew and far fewer triangles.
TEST_F(SiblingBatchesTest, AWallOfBoxesMergesIntoItsOutsideWithTheSamePixels) {
    Ref<Material> material = LitMaterial();
    Ref<SceneObject> wall = SceneObject::Create("Wall");
    wall->transform().eulerAngles({25, 35, 0});
    // Rows of runs, 0.4 high: full rows, then a row split by a hole, as a baked wall is.
    struct Run {
        float x0, x1, y;
    };
    const Run runs[] = {{-2, 2, -1.2f}, {-2, 2, -0.8f}, {-2, -0.5f, -0.4f}, {0.5f, 2, -0.4f},
                        {-2, -0.5f, 0}, {0.5f, 2, 0},   {-2, 2, 0.4f},      {-2, 2, 0.8f}};
    for (const Run& r : runs) {
        Ref<SceneObject> box = SceneObject::Create("Run");
        box->transform().SetParent(&wall->transform(), false);
        box->transform().localPosition({(r.x0 + r.x1) / 2, r.y, 0});
        box->transform().localScale({r.x1 - r.x0, 0.4f, 0.6f});
        box->AddComponent<MeshFilter>().sharedMesh(Mesh::Builtin(PrimitiveType::Cube));
        box->AddComponent<MeshRenderer>().sharedMaterial(material);
    }
    RenderModule* module = scene().GetModule<RenderModule>();
    long long before = module->triangleCount();
    EXPECT_EQ(DrawCounted(), 1) << "first frame: instanced";
    const long long asBoxes = module->triangleCount() - before;
    EXPECT_EQ(asBoxes, 8 * 12);
    const std::vector<unsigned char> separate = _screen;
    int lit = 0;
    for (std::size_t i = 0; i < separate.size(); i += 4)
        lit += separate[i] > 0 ? 1 : 0;
    ASSERT_GT(lit, kWidth * kHeight / 8) << "the wall covers much of the screen";
    before = module->triangleCount();
    EXPECT_EQ(DrawCounted(), 1) << "merged";
    const long long merged = module->triangleCount() - before;
    EXPECT_LE(DifferingPixels(separate, _screen), kWidth * kHeight / 200);
    // The outside: front and back each cut into at most five rectangles around the hole, the
    // four outer sides and the hole's four sides, two triangles each.
    EXPECT_LE(merged, 2 * (5 + 5 + 4 + 4)) << "from " << asBoxes;
}

// A child scaled by -1 along x is mirrored: its normals turn with its faces, merged or not.
TEST_F(SiblingBatchesTest, MirroredChildrenAreLitTheSameMerged) {
    Ref<Material> material = LitMaterial();
    Transform& column = AddColumn({0, 0, 0}, 6, material, true);
    for (int i = 0; i < column.childCount(); i += 2) {
        Vector3 s = column.GetChild(i)->localScale();
        column.GetChild(i)->localScale({-s.x, s.y, s.z});
    }
    EXPECT_EQ(DrawCounted(), 1);
    const std::vector<unsigned char> separate = _screen;
    EXPECT_EQ(DrawCounted(), 1) << "one column, merged";
    EXPECT_LE(DifferingPixels(separate, _screen), kWidth * kHeight / 200);
}

TEST_F(SiblingBatchesTest, AChildMovedInItsParentIsDrawnWhereItIsNowFromTheNextFrameOn) {
    Transform& column = AddColumn({0, 0, 0}, 4, Green(), false);
    Draw();
    Draw();  // merged now
    Transform& bottom = *column.GetChild(0);
    ASSERT_TRUE(SameRgb(kGreen, ScreenPixel(Px(0), Px(-1.25f))));
    ASSERT_TRUE(SameRgb(kBlack, ScreenPixel(Px(2.0f), Px(-1.25f))));

    bottom.localPosition({2.0f, -1.25f, 0});
    for (int frame = 0; frame < 3; ++frame) {
        Draw();
        EXPECT_TRUE(SameRgb(kBlack, ScreenPixel(Px(0), Px(-1.25f)))) << "frame " << frame;
        EXPECT_TRUE(SameRgb(kGreen, ScreenPixel(Px(2.0f), Px(-1.25f)))) << "frame " << frame;
        EXPECT_TRUE(SameRgb(kGreen, ScreenPixel(Px(0), Px(0.25f)))) << "the others stay, frame " << frame;
    }
}

TEST_F(SiblingBatchesTest, AChildGoneOrAddedIsSeenAtOnce) {
    Ref<Material> green = Green();
    Transform& column = AddColumn({0, 0, 0}, 4, green, false);
    Draw();
    Draw();
    DestroyImmediate(&column.GetChild(3)->sceneObject());
    Draw();
    EXPECT_TRUE(SameRgb(kBlack, ScreenPixel(Px(0), Px(0.25f)))) << "the top box is gone";
    EXPECT_TRUE(SameRgb(kGreen, ScreenPixel(Px(0), Px(-0.25f))));
    Draw();
    EXPECT_TRUE(SameRgb(kBlack, ScreenPixel(Px(0), Px(0.25f)))) << "and stays gone once merged again";

    // A new box where none was: whatever address it was given, it is not one of the old ones.
    Ref<SceneObject> box = SceneObject::Create("Box");
    box->transform().SetParent(&column, false);
    box->transform().localPosition({-2.0f, 1.0f, 0});
    box->transform().localScale({0.8f, 0.4f, 0.8f});
    box->AddComponent<MeshFilter>().sharedMesh(Mesh::Builtin(PrimitiveType::Cube));
    box->AddComponent<MeshRenderer>().sharedMaterial(green);
    for (int frame = 0; frame < 2; ++frame) {
        Draw();
        EXPECT_TRUE(SameRgb(kGreen, ScreenPixel(Px(-2.0f), Px(1.0f)))) << "frame " << frame;
    }
}

TEST_F(SiblingBatchesTest, ChildrenMovingEveryFrameStayInstancedAndAreDrawnWhereTheyAre) {
    Transform& column = AddColumn({0, 0, 0}, 4, Green(), false);
    for (int frame = 0; frame < 4; ++frame) {
        const float x = -2.0f + 1.2f * static_cast<float>(frame);
        for (int i = 0; i < column.childCount(); ++i)
            column.GetChild(i)->localPosition({x, -1.25f + 0.5f * static_cast<float>(i), 0});
        EXPECT_EQ(DrawCounted(), 1) << "frame " << frame;
        EXPECT_TRUE(SameRgb(kGreen, ScreenPixel(Px(x), Px(-0.25f)))) << "frame " << frame;
        EXPECT_TRUE(SameRgb(kBlack, ScreenPixel(Px(x + 1.2f), Px(-0.25f)))) << "frame " << frame;
    }
}

TEST_F(SiblingBatchesTest, AnEditedSharedMeshIsMergedAgain) {
    Ref<Mesh> mesh = New<Mesh>();
    Mesh::Build(PrimitiveType::Cube, *mesh);
    Transform& column = AddColumn({0, 0, 0}, 4, Green(), false);
    for (int i = 0; i < column.childCount(); ++i)
        column.GetChild(i)->GetComponent<MeshFilter>()->sharedMesh(mesh);
    Draw();
    Draw();
    ASSERT_TRUE(SameRgb(kBlack, ScreenPixel(Px(1.5f), Px(-0.25f))));

    // Four times as wide: each box now reaches 1.6 units to either side.
    std::vector<Vector3> wide = mesh->vertices();
    for (Vector3& v : wide)
        v.x *= 4;
    mesh->vertices(wide);
    for (int frame = 0; frame < 2; ++frame) {
        Draw();
        EXPECT_TRUE(SameRgb(kGreen, ScreenPixel(Px(1.5f), Px(-0.25f)))) << "frame " << frame;
    }
}

}  // namespace
}  // namespace sgtest
