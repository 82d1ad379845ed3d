#include <gtest/gtest.h>

#include <vector>

#include "platform/core/ObjectRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "tests/platform/render/RenderFixture.h"

namespace sgtest {
namespace {

using namespace platform;

class InstancingTest : public RenderTest {
protected:
    // Draws one frame and returns the draw calls it took.
    long long DrawCounted() {
        RenderModule* module = scene().GetModule<RenderModule>();
        const long long before = module->drawCallCount();
        Draw();
        return module->drawCallCount() - before;
    }

    // A sun from the upper left, so that each cube's faces shade by its own rotation.
    void AddSun() {
        Ref<SceneObject> o = SceneObject::Create("Sun");
        o->transform().eulerAngles({40, 30, 0});
        Light& light = o->AddComponent<Light>();
        light.type(LightType::Directional);
        light.color(Color::white());
        light.intensity(1);
    }

    // Six lit cubes, each turned differently (the normal matrices differ), sharing one material.
    std::vector<MeshRenderer*> AddTurnedCubes() {
        std::vector<MeshRenderer*> cubes;
        Ref<Material> shared;
        for (int i = 0; i < 6; ++i) {
            SceneObject& o = AddShape(PrimitiveType::Cube, {-2.5f + i, (i % 2) ? 0.8f : -0.8f, 0},
                                      Color(0.9f, 0.7f, 0.4f), "Engine/Lit");
            o.transform().eulerAngles({15.0f * i, 25.0f * i, 10.0f});
            o.transform().localScale({0.7f, 0.7f + 0.1f * i, 0.7f});
            MeshRenderer* r = o.GetComponent<MeshRenderer>().get();
            if (!shared)
                shared = r->sharedMaterial();
            r->sharedMaterial(shared);
            cubes.push_back(r);
        }
        return cubes;
    }
};

TEST_F(InstancingTest, SharedMeshAndMaterialDrawOnceWithTheSamePixelsAsSeparateDraws) {
    AddCamera({0, 0, -10}, Color::black(), true).orthographicSize(3);
    AddSun();
    std::vector<MeshRenderer*> cubes = AddTurnedCubes();

    EXPECT_EQ(DrawCounted(), 1) << "six renderers of one mesh and one material";
    const std::vector<unsigned char> instanced = _screen;

    // Equal copies of the material keep the picture but can no longer share a call.
    for (MeshRenderer* r : cubes)
        r->material();
    EXPECT_EQ(DrawCounted(), 6);

    ASSERT_EQ(instanced.size(), _screen.size());
    int differing = 0, lit = 0;
    for (std::size_t i = 0; i < _screen.size(); i += 4) {
        if (instanced[i] != _screen[i] || instanced[i + 1] != _screen[i + 1] ||
            instanced[i + 2] != _screen[i + 2])
            ++differing;
        if (_screen[i] > 0)
            ++lit;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(lit, kWidth * kHeight / 10) << "the cubes cover the screen in part";
}

TEST_F(InstancingTest, RendererWithItsOwnMaterialCopyKeepsItsOwnColour) {
    AddCamera({0, 0, -10}, Color::black(), true);
    SceneObject& left = AddShape(PrimitiveType::Cube, {-3, 0, 0}, Color::white());
    SceneObject& middle = AddShape(PrimitiveType::Cube, {0, 0, 0}, Color::white());
    SceneObject& right = AddShape(PrimitiveType::Cube, {3, 0, 0}, Color::white());
    Ref<Material> shared = left.GetComponent<MeshRenderer>()->sharedMaterial();
    middle.GetComponent<MeshRenderer>()->sharedMaterial(shared);
    right.GetComponent<MeshRenderer>()->sharedMaterial(shared);
    middle.GetComponent<MeshRenderer>()->material()->color(Color(1, 0, 0, 1));

    EXPECT_EQ(DrawCounted(), 2) << "left and right share a call; the copy draws alone";
    // Orthographic size 5 over 64 pixels: 6.4 pixels a unit, the centre at 32.
    EXPECT_TRUE(SameRgb(Color::white(), ScreenPixel(13, 32)));
    EXPECT_TRUE(SameRgb(Color(1, 0, 0), ScreenPixel(32, 32)));
    EXPECT_TRUE(SameRgb(Color::white(), ScreenPixel(51, 32)));
}

// Counted by hand: per camera, one call for each (mesh, material) among the opaque renderers it
// sees; transparent ones share a call only with their neighbours in back-to-front order.
TEST_F(InstancingTest, DrawCallsOfAHandCountedScene) {
    Camera& camera = AddCamera({0, 0, -10}, Color::black(), true);
    camera.cullingMask(~(1 << 5));
    Ref<Material> a = New<Material>(Shader::Find("Engine/Unlit"));
    Ref<Material> b = New<Material>(Shader::Find("Engine/Unlit"));
    Ref<Material> glass = New<Material>(Shader::Find("Engine/Transparent"));
    Ref<Material> smoke = New<Material>(Shader::Find("Engine/Transparent"));
    auto add = [&](PrimitiveType type, Vector3 at, const Ref<Material>& m) -> SceneObject& {
        SceneObject& o = AddShape(type, at, Color::white());
        o.GetComponent<MeshRenderer>()->sharedMaterial(m);
        return o;
    };
    add(PrimitiveType::Cube, {-3, 2, 0}, a);  // cubes with a: 1
    add(PrimitiveType::Cube, {0, 2, 3}, a);
    add(PrimitiveType::Sphere, {3, 2, 1}, a);          // spheres with a: 1
    add(PrimitiveType::Cube, {-3, -2, 2}, b);          // cube with b: 1
    add(PrimitiveType::Sphere, {0, -2, 0}, a);         // (with the other sphere)
    add(PrimitiveType::Cube, {3, -2, 0}, a).layer(5);  // not seen
    // Back to front: glass at z 4 and 3 (one call), smoke at 2, glass at 1: three calls.
    add(PrimitiveType::Quad, {0, 0, 4}, glass);
    add(PrimitiveType::Quad, {0, 0, 3}, glass);
    add(PrimitiveType::Quad, {0, 0, 2}, smoke);
    add(PrimitiveType::Quad, {0, 0, 1}, glass);

    EXPECT_EQ(DrawCounted(), 3 + 3);

    // A second screen camera sees layer 5 too: its cube joins the cubes' call, 3 + 3 more.
    AddCamera({0, 0, -10}, Color::black(), true).clearFlags(CameraClearFlags::Depth);
    EXPECT_EQ(DrawCounted(), 6 + 6);
}

}  // namespace
}  // namespace sgtest
