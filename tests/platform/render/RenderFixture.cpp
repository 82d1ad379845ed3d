/*
 * Builds small scenes, renders them offscreen and compares the resulting pixels. SetUp comes
 * first, since it attaches the context and fixes the screen size; cameras and shapes are added
 * next, and Draw then renders a frame and refills the _screen buffer. ScreenPixel reads from that
 * buffer, so it shows the last Draw and not later changes to the scene.
 */
#include "tests/platform/render/RenderFixture.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/Application.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/Transform.h"
#include "platform/host/OffscreenContext.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderDevice.h"

namespace sgtest {

using namespace platform;

void RenderTest::SetUp() {
    std::string error;
    // GTEST_SKIP returns from this function only, so a derived SetUp must check IsSkipped() before
    // it goes on to build a scene.
    if (!OffscreenContext::EnsureAttached(error))
        GTEST_SKIP() << "EGL cannot initialise here: " << error;
    Screen::SetResolution(kWidth, kHeight, false);
}

Camera& RenderTest::AddCamera(Vector3 position, Color background, bool orthographic) {
    Ref<SceneObject> o = SceneObject::Create("Camera");
    o->transform().position(position);
    Camera& cam = o->AddComponent<Camera>();
    cam.backgroundColor(background);
    cam.orthographic(orthographic);
    return cam;
}

SceneObject& RenderTest::AddShape(PrimitiveType type, Vector3 position, Color color,
                                  const std::string& shader) {
    Ref<SceneObject> o = SceneObject::Create("Shape");
    o->transform().position(position);
    o->AddComponent<MeshFilter>().sharedMesh(Mesh::Builtin(type));
    Ref<Material> m = New<Material>(Shader::Find(shader));
    m->color(color);
    o->AddComponent<MeshRenderer>().sharedMaterial(m);
    return *o;
}

void RenderTest::Draw() {
    Frame();
    _screen.clear();
    ASSERT_TRUE(RenderDevice::ReadScreenPixels(_screen, _screenW, _screenH));
}

Color RenderTest::ScreenPixel(int x, int y) const {
    // Outside the picture, and before the first Draw while both sizes are 0, the answer is the
    // clear colour and not a read past the buffer.
    if (x < 0 || y < 0 || x >= _screenW || y >= _screenH)
        return Color::clear();
    // Rows are packed at four bytes a pixel: on a 64-wide screen (32, 32) starts at byte (32 * 64
    // + 32) * 4 = 8320.
    const unsigned char* p = &_screen[(static_cast<std::size_t>(y) * _screenW + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

int DifferingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c])) > 2) {
                // Counts the pixel once, however many of its channels differ.
                ++n;
                break;
            }
    // The surplus is in bytes, so 16 extra bytes add four pixels.
    return n + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) / 4;
}

::testing::AssertionResult SameRgb(Color expected, Color actual, float tolerance) {
    if (std::fabs(expected.r - actual.r) <= tolerance && std::fabs(expected.g - actual.g) <= tolerance &&
        std::fabs(expected.b - actual.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected rgb " << expected << ", got " << actual;
}

}  // namespace sgtest
