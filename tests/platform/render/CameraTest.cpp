#include <gtest/gtest.h>

#include <vector>

#include "platform/core/ObjectRegistry.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "tests/platform/render/RenderFixture.h"

namespace sgtest {
namespace {

using namespace platform;

const Color kBackground(0.2f, 0.4f, 0.6f, 1);
const Color kRed(1, 0, 0, 1);
const Color kGreen(0, 1, 0, 1);

TEST_F(RenderTest, ClearColourFillsTheWholeScreen) {
    AddCamera({0, 0, -10}, kBackground);
    Draw();
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {32, 32}})
        EXPECT_TRUE(SameRgb(kBackground, ScreenPixel(x, y))) << "pixel " << x << "," << y;
}

// Camera at z = -10 looking along +z on a 64 x 64 screen. Expected pixels by hand:
// perspective (60 deg): x_px = 32 + 32 * X / (Z * tan 30 deg); a unit cube at X = 2, Z = 10 lands
// at 43 (front face spans about 40..46). Orthographic (size 5): 6.4 px per unit, so X = 2 is at
// 44.8 (41.6..48) and Y = -3 at 12.8 (9.6..16).
struct PlacementCase {
    const char* name;
    bool orthographic;
    Vector3 cubeAt;
    int insideX, insideY;    // a pixel the cube must cover
    int outsideX, outsideY;  // the mirrored pixel, which it must not
};
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class PlacementTest : public RenderTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, ShapeLandsWhereTheProjectionPutsIt) {
    const PlacementCase& c = GetParam();
    AddCamera({0, 0, -10}, kBackground, c.orthographic);
    AddShape(PrimitiveType::Cube, c.cubeAt, kRed);
    Draw();
    EXPECT_TRUE(SameRgb(kRed, ScreenPixel(c.insideX, c.insideY))) << c.name;
    EXPECT_TRUE(SameRgb(kBackground, ScreenPixel(c.outsideX, c.outsideY))) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Projections, PlacementTest,
    ::testing::Values(PlacementCase{"perspective right", false, {2, 0, 0}, 43, 32, 20, 32},
                      PlacementCase{"perspective up", false, {0, 2, 0}, 32, 43, 32, 20},
                      PlacementCase{"orthographic right", true, {2, 0, 0}, 45, 32, 19, 32},
                      PlacementCase{"orthographic down", true, {0, -3, 0}, 32, 12, 32, 51}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

// The renderer keeps its filter between frames; a filter taken off and another put on must
// still be what it draws.
TEST_F(RenderTest, RendererDrawsTheFilterItHasNowAfterItsFirstOneIsGone) {
    AddCamera({0, 0, -10}, kBackground, true);
    SceneObject& shape = AddShape(PrimitiveType::Cube, {0, 0, 0}, kRed);
    Draw();
    ASSERT_TRUE(SameRgb(kRed, ScreenPixel(32, 32)));

    DestroyImmediate(shape.GetComponent<MeshFilter>().get());
    Draw();
    EXPECT_TRUE(SameRgb(kBackground, ScreenPixel(32, 32))) << "no filter, nothing to draw";

    // A sphere of radius 0.5 where the unit cube was (6.4 px a unit at orthographic size 5): the
    // pixel 3 px right and up of the centre, 0.66 units out, was in the cube's corner and is clear.
    shape.AddComponent<MeshFilter>().sharedMesh(Mesh::Builtin(PrimitiveType::Sphere));
    Draw();
    EXPECT_TRUE(SameRgb(kRed, ScreenPixel(32, 32)));
    EXPECT_TRUE(SameRgb(kBackground, ScreenPixel(35, 35))) << "the sphere, not the cube";
}

TEST_F(RenderTest, CullingMaskHidesLayersOutsideIt) {
    Camera& cam = AddCamera({0, 0, -10}, kBackground, true);
    cam.cullingMask(~(1 << 8));
    AddShape(PrimitiveType::Cube, {-2, 0, 0}, kRed);
    SceneObject& hidden = AddShape(PrimitiveType::Cube, {2, 0, 0}, kGreen);
    hidden.layer(8);
    Draw();
    EXPECT_TRUE(SameRgb(kRed, ScreenPixel(19, 32)));
    EXPECT_TRUE(SameRgb(kBackground, ScreenPixel(45, 32)));
}

TEST_F(RenderTest, HigherDepthCameraDrawsOverLowerAndViewportLimitsIt) {
    Camera& back = AddCamera({0, 0, -10}, kBackground);
    back.depth(0);
    Camera& front = AddCamera({0, 0, -10}, kGreen);
    front.depth(1);
    front.rect(Rect(0.5f, 0, 0.5f, 1));  // right half only
    Draw();
    EXPECT_TRUE(SameRgb(kBackground, ScreenPixel(10, 32)));
    EXPECT_TRUE(SameRgb(kGreen, ScreenPixel(54, 32)));
}

TEST_F(RenderTest, CamerasDrawInRisingDepthAndEqualDepthsInTheOrderTheyCame) {
    // Full-screen cameras that each clear to their own colour: the one drawn last is the one seen.
    struct Row {
        const char* name;
        std::vector<float> depths;  // in the order the cameras are made
        int seen;                   // index of the camera drawn last
    };
    const Row rows[] = {
        {"rising", {0, 1, 2}, 2},
        {"falling", {2, 1, 0}, 0},
        {"mixed", {1, 3, 0, 2}, 1},
        {"equal depths", {0, 0, 0}, 2},
        {"equal highest depths", {5, 1, 5, 0}, 2},
    };
    for (const Row& row : rows) {
        std::vector<Camera*> cameras;
        for (std::size_t i = 0; i < row.depths.size(); ++i) {
            const float shade = static_cast<float>(i + 1) / static_cast<float>(row.depths.size() + 1);
            Camera& cam = AddCamera({0, 0, -10}, Color(shade, 1 - shade, 0.5f, 1));
            cam.depth(row.depths[i]);
            cameras.push_back(&cam);
        }
        Draw();
        EXPECT_TRUE(
            SameRgb(cameras[static_cast<std::size_t>(row.seen)]->backgroundColor(), ScreenPixel(32, 32)))
            << row.name;
        for (Camera* cam : cameras)
            DestroyImmediate(&cam->sceneObject());
    }
}

TEST_F(RenderTest, CameraThatClearsNothingKeepsWhatTheOneBeforeDrew) {
    Camera& first = AddCamera({0, 0, -10}, kBackground);
    first.depth(0);
    Camera& overlay = AddCamera({0, 0, -10}, kGreen, true);
    overlay.depth(1);
    overlay.clearFlags(CameraClearFlags::Nothing);
    overlay.cullingMask(1 << 9);
    SceneObject& cube = AddShape(PrimitiveType::Cube, {2, 0, 0}, kRed);
    cube.layer(9);
    first.cullingMask(~(1 << 9));
    Draw();
    EXPECT_TRUE(SameRgb(kBackground, ScreenPixel(19, 32)));
    EXPECT_TRUE(SameRgb(kRed, ScreenPixel(45, 32)));
}

}  // namespace
}  // namespace sgtest
