#include <gtest/gtest.h>

#include "platform/core/ObjectRegistry.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/render/RenderFixture.h"

namespace sgtest {
namespace {

using namespace platform;

TEST_F(RenderTest, PerRendererCopyChangesOneRendererOnly) {
    AddCamera({0, 0, -10}, Color::black(), true);
    SceneObject& left = AddShape(PrimitiveType::Cube, {-2, 0, 0}, Color::white());
    SceneObject& right = AddShape(PrimitiveType::Cube, {2, 0, 0}, Color::white());
    Ref<Material> shared = left.GetComponent<MeshRenderer>()->sharedMaterial();
    right.GetComponent<MeshRenderer>()->sharedMaterial(shared);

    Ref<Material> own = right.GetComponent<MeshRenderer>()->material();
    own->color(Color(1, 0, 0, 1));
    Draw();

    EXPECT_FALSE(own == shared);
    EXPECT_TRUE(right.GetComponent<MeshRenderer>()->material() == own) << "the copy is made once";
    EXPECT_TRUE(left.GetComponent<MeshRenderer>()->sharedMaterial() == shared);
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_TRUE(SameRgb(Color::white(), ScreenPixel(19, 32)));
    EXPECT_TRUE(SameRgb(Color(1, 0, 0), ScreenPixel(45, 32)));
}

TEST_F(RenderTest, MainTextureOffsetAndScaleMoveTheTexture) {
    // A 2 x 1 texture: left texel red, right texel green, sampled without filtering on a quad that
    // fills the view. Offset 0.5 shifts green to the left half.
    Ref<Texture2D> tex = New<Texture2D>(2, 1, TextureFormat::RGBA32, false);
    tex->filterMode(FilterMode::Point);
    tex->SetPixel(0, 0, Color(1, 0, 0, 1));
    tex->SetPixel(1, 0, Color(0, 1, 0, 1));
    tex->Apply();
    Camera& cam = AddCamera({0, 0, -10}, Color::black(), true);
    cam.orthographicSize(0.5f);
    SceneObject& quad = AddShape(PrimitiveType::Quad, {0, 0, 0}, Color::white());
    Ref<Material> m = quad.GetComponent<MeshRenderer>()->sharedMaterial();
    m->mainTexture(tex);
    Draw();
    EXPECT_TRUE(SameRgb(Color(1, 0, 0), ScreenPixel(16, 32)));
    EXPECT_TRUE(SameRgb(Color(0, 1, 0), ScreenPixel(48, 32)));

    m->mainTextureOffset({0.5f, 0});
    Draw();
    EXPECT_TRUE(SameRgb(Color(0, 1, 0), ScreenPixel(16, 32)));
    EXPECT_TRUE(SameRgb(Color(1, 0, 0), ScreenPixel(48, 32)));

    m->mainTextureOffset({0, 0});
    m->mainTextureScale({0.5f, 1});  // the left texel stretched over the whole quad
    Draw();
    EXPECT_TRUE(SameRgb(Color(1, 0, 0), ScreenPixel(48, 32)));
}

// Two half-transparent quads overlap in front of a black background: red nearer the camera, blue
// farther. Back to front gives red over blue: (0.5, 0, 0.25). The wrong order would give
// (0.25, 0, 0.5). Each row creates them in a different order so creation order cannot pass.
struct QueueCase {
    const char* name;
    bool nearFirst;
};
void PrintTo(const QueueCase& c, std::ostream* os) {
    *os << c.name;
}

class TransparencyOrderTest : public RenderTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(TransparencyOrderTest, TransparentDrawsBackToFrontAfterOpaque) {
    AddCamera({0, 0, -10}, Color::black(), true).orthographicSize(0.5f);
    auto addNear = [&] {
        AddShape(PrimitiveType::Quad, {0, 0, -1}, Color(1, 0, 0, 0.5f), "Engine/Transparent");
    };
    auto addFar = [&] {
        AddShape(PrimitiveType::Quad, {0, 0, 1}, Color(0, 0, 1, 0.5f), "Engine/Transparent");
    };
    if (GetParam().nearFirst) {
        addNear();
        addFar();
    } else {
        addFar();
        addNear();
    }
    // An opaque green cube behind both, created last: opaque must still draw first.
    SceneObject& back = AddShape(PrimitiveType::Cube, {0, 0, 5}, Color(0, 1, 0, 1));
    back.transform().localScale({0.2f, 0.2f, 0.2f});
    Draw();
    EXPECT_TRUE(SameRgb(Color(0.5f, 0, 0.25f), ScreenPixel(20, 20), 2.5f / 255)) << GetParam().name;
    // Over the opaque cube: green, then blue, then red.
    EXPECT_TRUE(SameRgb(Color(0.5f, 0.25f, 0.25f), ScreenPixel(32, 32), 2.5f / 255)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(CreationOrders, TransparencyOrderTest,
                         ::testing::Values(QueueCase{"near_created_first", true},
                                           QueueCase{"far_created_first", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 1 x 1 texture of one colour.
Ref<Texture2D> OneTexel(Color c) {
    Ref<Texture2D> tex = New<Texture2D>(1, 1, TextureFormat::RGBA32, false);
    tex->SetPixel(0, 0, c);
    tex->Apply();
    return tex;
}

// One shader, two materials: the one without a main texture draws from the shader's variant that
// samples nothing, and a material that gains or loses its texture switches variant at its next draw.
TEST_F(RenderTest, MaterialsWithAndWithoutAMainTextureEachDrawTheirOwnVariant) {
    AddCamera({0, 0, -10}, Color::black(), true).orthographicSize(1);
    SceneObject& left = AddShape(PrimitiveType::Quad, {-0.5f, 0, 0}, Color(1, 0.5f, 0.5f));
    SceneObject& right = AddShape(PrimitiveType::Quad, {0.5f, 0, 0}, Color(1, 0.5f, 0.5f));
    Ref<Material> textured = left.GetComponent<MeshRenderer>()->sharedMaterial();
    Ref<Material> plain = right.GetComponent<MeshRenderer>()->sharedMaterial();
    ASSERT_TRUE(textured->shader()->hasNoMainTextureVariant());
    textured->mainTexture(OneTexel(Color(0, 1, 0.5f, 1)));
    Draw();
    EXPECT_TRUE(SameRgb(Color(0, 0.5f, 0.25f), ScreenPixel(16, 32)));
    EXPECT_TRUE(SameRgb(Color(1, 0.5f, 0.5f), ScreenPixel(48, 32)));

    textured->mainTexture(Ref<Texture>());
    plain->mainTexture(OneTexel(Color(0.5f, 0.5f, 1, 1)));
    Draw();
    EXPECT_TRUE(SameRgb(Color(1, 0.5f, 0.5f), ScreenPixel(16, 32)));
    EXPECT_TRUE(SameRgb(Color(0.5f, 0.25f, 0.5f), ScreenPixel(48, 32)));
}

// A lit quad facing the camera under a sun at an angle to its normal: albedo x (ambient + sun x
// cos), with the engine's ambient (0.38, 0.40, 0.46); a sun behind the face leaves the ambient.
struct SunCase {
    const char* name;
    float yawDegrees;  // the sun's turn away from shining straight onto the face
    float cosine;
    bool textured;
};
void PrintTo(const SunCase& c, std::ostream* os) {
    *os << c.name;
}

class LitFaceTest : public RenderTest, public ::testing::WithParamInterface<SunCase> {};

TEST_P(LitFaceTest, FaceIsLitByAmbientAndTheSunsCosine) {
    const SunCase& c = GetParam();
    AddCamera({0, 0, -10}, Color::black(), true).orthographicSize(0.5f);
    SceneObject& quad = AddShape(PrimitiveType::Quad, {0, 0, 0}, Color(0.8f, 0.6f, 0.5f), "Engine/Lit");
    Ref<SceneObject> sun = SceneObject::Create("Sun");
    sun->transform().eulerAngles({0, c.yawDegrees, 0});
    Light& light = sun->AddComponent<Light>();
    light.type(LightType::Directional);
    light.color(Color::white());
    light.intensity(0.5f);
    Color albedo(0.8f, 0.6f, 0.5f);
    if (c.textured) {
        quad.GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture(OneTexel(Color(0.5f, 1, 0.5f, 1)));
        albedo = Color(0.4f, 0.6f, 0.25f);
    }
    Draw();
    const float s = 0.5f * c.cosine;
    const Color expected(albedo.r * (0.38f + s), albedo.g * (0.40f + s), albedo.b * (0.46f + s));
    EXPECT_TRUE(SameRgb(expected, ScreenPixel(32, 32), 2.5f / 255)) << c.name;
    EXPECT_TRUE(SameRgb(expected, ScreenPixel(5, 58), 2.5f / 255)) << c.name << ", a corner";
}

INSTANTIATE_TEST_SUITE_P(SunAngles, LitFaceTest,
                         ::testing::Values(SunCase{"head_on", 0, 1, false}, SunCase{"at_60", 60, 0.5f, false},
                                           SunCase{"behind", 100, 0, false},
                                           SunCase{"head_on_textured", 0, 1, true},
                                           SunCase{"at_60_textured", -60, 0.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sgtest
