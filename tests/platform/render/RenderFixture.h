#pragma once
// Pixel-test fixture: an engine with the offscreen EGL context attached and a small screen, plus
// helpers to place cameras and shapes and read back what was drawn. Skips (saying why) only when
// EGL cannot give a context at all.

#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "tests/support/EngineTest.h"

namespace sgtest {

class RenderTest : public EngineTest {
protected:
    void SetUp() override;

    // A camera at `position` looking along +z, clearing to `background`.
    platform::Camera& AddCamera(platform::Vector3 position, platform::Color background,
                                bool orthographic = false);
    // A built-in shape with its own unlit material of `color`.
    platform::SceneObject& AddShape(platform::PrimitiveType type, platform::Vector3 position,
                                    platform::Color color, const std::string& shader = "Engine/Unlit");
    // Renders one frame and reads the screen; (x, y) from the bottom-left.
    void Draw();
    platform::Color ScreenPixel(int x, int y) const;

    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    std::vector<unsigned char> _screen;
    int _screenW = 0;
    int _screenH = 0;
};

// Pixels of two RGBA8 pictures whose colour differs by more than two 8-bit steps in a channel
// (alpha ignored); pixels only one of them has count as differing.
int DifferingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b);

// Colours equal within one 8-bit step per channel (alpha ignored).
::testing::AssertionResult SameRgb(platform::Color expected, platform::Color actual,
                                   float tolerance = 1.5f / 255.0f);

}  // namespace sgtest
