#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/core/ObjectRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/StaticBatch.h"
#include "tests/platform/render/RenderFixture.h"

namespace sgtest {
namespace {

using namespace platform;

class StaticBatchTest : public RenderTest {
protected:
    long long DrawCounted() {
        RenderModule* module = scene().GetModule<RenderModule>();
        const long long before = module->drawCallCount();
        Draw();
        return module->drawCallCount() - before;
    }

    // A lit group of four different shapes (so that instancing cannot merge them) under one root,
    // each turned and scaled its own way, sharing one material.
    SceneObject& AddGroup() {
        Ref<SceneObject> sun = SceneObject::Create("Sun");
        sun->transform().eulerAngles({40, 30, 0});
        Light& light = sun->AddComponent<Light>();
        light.type(LightType::Directional);
        light.intensity(1);

        Ref<SceneObject> root = SceneObject::Create("Root");
        Ref<Material> shared;
        const PrimitiveType shapes[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                        PrimitiveType::Capsule};
        for (int i = 0; i < 4; ++i) {
            SceneObject& o = AddShape(shapes[i], {-1.5f + i, (i % 2) ? 0.7f : -0.7f, 0.5f * i},
                                      Color(0.9f, 0.7f, 0.4f), "Engine/Lit");
            o.transform().eulerAngles({20.0f * i, 35.0f * i, 10.0f});
            o.transform().localScale({0.8f, 0.6f + 0.1f * i, 0.8f});
            MeshRenderer& r = *o.GetComponent<MeshRenderer>();
            if (!shared)
                shared = r.sharedMaterial();
            r.sharedMaterial(shared);
            o.transform().SetParent(&root->transform(), true);
        }
        return *root;
    }
};

TEST_F(StaticBatchTest, MergedChildrenDrawTheSamePixelsWithOneCallAndFollowTheirRoot) {
    AddCamera({0, 0, -10}, Color::black(), true).orthographicSize(3);
    SceneObject& root = AddGroup();
    EXPECT_EQ(DrawCounted(), 4);
    const std::vector<unsigned char> separate = _screen;
    int lit = 0;
    for (std::size_t i = 0; i < separate.size(); i += 4)
        lit += separate[i] > 0 ? 1 : 0;
    ASSERT_GT(lit, kWidth * kHeight / 20) << "the shapes cover the screen in part";

    // Merged elsewhere, then brought back: the merged mesh is in the root's own space.
    root.transform().position({5, -3, 2});
    root.transform().eulerAngles({0, 90, 30});
    StaticBatch& batch = root.AddComponent<StaticBatch>();
    root.transform().position({0, 0, 0});
    root.transform().eulerAngles({0, 0, 0});

    EXPECT_EQ(batch.mergedRenderers(), 4);
    ASSERT_EQ(batch.meshes().size(), 1u);
    // Cube 24, sphere, cylinder and capsule: the vertices of the four built-in meshes.
    int sourceVertices = 0;
    for (PrimitiveType t :
         {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Capsule})
        sourceVertices += Mesh::Builtin(t)->vertexCount();
    EXPECT_EQ(batch.meshes()[0]->vertexCount(), sourceVertices);
    EXPECT_EQ(DrawCounted(), 1);
    // Vertices moved on the CPU round differently from the GPU's: at most a few edge pixels.
    EXPECT_LE(DifferingPixels(separate, _screen), kWidth * kHeight / 200);
}

TEST_F(StaticBatchTest, ChildrenOfDifferentMaterialsOrLayersStaySeparate) {
    AddCamera({0, 0, -10}, Color::black(), true).orthographicSize(3);
    SceneObject& root = AddGroup();
    std::vector<Ref<MeshRenderer>> renderers = root.GetComponentsInChildren<MeshRenderer>();
    ASSERT_EQ(renderers.size(), 4u);
    renderers[1]->material()->color(Color(1, 0, 0, 1));  // its own copy: alone in its group
    renderers[3]->sceneObject().layer(3);                // another layer: alone as well

    StaticBatch& batch = root.AddComponent<StaticBatch>();
    EXPECT_EQ(batch.mergedRenderers(), 2);
    EXPECT_EQ(DrawCounted(), 3) << "the merged pair, the red copy, the other layer";
}

}  // namespace
}  // namespace sgtest
