#include <gtest/gtest.h>

#include "platform/core/ObjectRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/render/RenderFixture.h"

namespace sgtest {
namespace {

using namespace platform;

// A two-texel texture, red | green, on a quad that exactly fills the 64 x 64 view, with the main
// texture scaled by 2 so u runs 0..2 across the screen. By hand, for screen column x the quad's u
// is 2 * (x + 0.5) / 64 and the texel coordinate u * 2 - 0.5:
//  - x = 16: u = 0.516, texel coordinate 0.531. Point filtering takes texel 1 (green); bilinear
//    mixes 0.469 red with 0.531 green.
//  - x = 40: u = 1.266. Repeat wraps to u = 0.266 (texel 0, red); clamp holds u at 1 (green).
// Both sources, a Texture2D and a RenderTexture, must honour the same sampler settings.
enum class Source { Texture2D, RenderTexture };

struct SamplerCase {
    const char* name;
    Source source;
    FilterMode filter;
    TextureWrapMode wrap;
    Color atX16;
    Color atX40;
};
void PrintTo(const SamplerCase& c, std::ostream* os) {
    *os << c.name;
}

const Color kRed(1, 0, 0, 1);
const Color kGreen(0, 1, 0, 1);
const Color kMix(0.469f, 0.531f, 0, 1);

class SamplerTest : public RenderTest, public ::testing::WithParamInterface<SamplerCase> {
protected:
    Ref<Texture> MakeRedGreen(Source source) {
        if (source == Source::Texture2D) {
            Ref<Texture2D> tex = New<Texture2D>(2, 1, TextureFormat::RGBA32, true);
            tex->SetPixel(0, 0, kRed);
            tex->SetPixel(1, 0, kGreen);
            tex->Apply();
            return tex;
        }
        // Two cameras clear one half each of a 2 x 1 target, which the screen camera then samples.
        Ref<RenderTexture> rt = New<RenderTexture>(2, 1, 0);
        for (int half = 0; half < 2; ++half) {
            Camera& cam = AddCamera({0, 0, -10}, half == 0 ? kRed : kGreen, true);
            cam.cullingMask(0);
            cam.rect(Rect(0.5f * half, 0, 0.5f, 1));
            cam.targetTexture(rt);
        }
        return rt;
    }
};

TEST_P(SamplerTest, FilterAndWrapReachTheSampledPixels) {
    const SamplerCase& c = GetParam();
    Ref<Texture> tex = MakeRedGreen(c.source);
    tex->filterMode(c.filter);
    tex->wrapMode(c.wrap);
    AddCamera({0, 0, -10}, Color::black(), true).orthographicSize(0.5f);
    SceneObject& quad = AddShape(PrimitiveType::Quad, {0, 0, 0}, Color::white());
    Ref<Material> m = quad.GetComponent<MeshRenderer>()->sharedMaterial();
    m->mainTexture(tex);
    m->mainTextureScale({2, 1});
    Draw();
    EXPECT_TRUE(SameRgb(c.atX16, ScreenPixel(16, 32), 2.5f / 255)) << c.name << " at x = 16";
    EXPECT_TRUE(SameRgb(c.atX40, ScreenPixel(40, 32), 2.5f / 255)) << c.name << " at x = 40";
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SamplerTest,
    ::testing::Values(SamplerCase{"texture_point_repeat", Source::Texture2D, FilterMode::Point,
                                  TextureWrapMode::Repeat, kGreen, kRed},
                      SamplerCase{"texture_point_clamp", Source::Texture2D, FilterMode::Point,
                                  TextureWrapMode::Clamp, kGreen, kGreen},
                      SamplerCase{"texture_bilinear_clamp", Source::Texture2D, FilterMode::Bilinear,
                                  TextureWrapMode::Clamp, kMix, kGreen},
                      SamplerCase{"texture_trilinear_clamp", Source::Texture2D, FilterMode::Trilinear,
                                  TextureWrapMode::Clamp, kMix, kGreen},
                      SamplerCase{"target_point_repeat", Source::RenderTexture, FilterMode::Point,
                                  TextureWrapMode::Repeat, kGreen, kRed},
                      SamplerCase{"target_point_clamp", Source::RenderTexture, FilterMode::Point,
                                  TextureWrapMode::Clamp, kGreen, kGreen},
                      SamplerCase{"target_bilinear_clamp", Source::RenderTexture, FilterMode::Bilinear,
                                  TextureWrapMode::Clamp, kMix, kGreen}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sgtest
