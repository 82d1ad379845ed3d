// The watcher's resolution changes reach the drawing: the cameras draw the same picture into a
// smaller screen target, and restoring brings the full size back.

#include <gtest/gtest.h>

#include "debug/FrameRateWatcher.h"
#include "platform/core/Application.h"
#include "platform/render/RenderDevice.h"
#include "tests/platform/render/RenderFixture.h"

namespace {

using namespace platform;

class FrameRateWatcherRenderTest : public sgtest::RenderTest {};

// Runs the same scene through three sizes with one watcher, in order: the last row restores what
// the second one changed, so the rows cannot be reordered.
TEST_F(FrameRateWatcherRenderTest, TheMinimumResolutionDrawsTheSamePictureIntoASmallerTarget) {
    // Set before the watcher is created; this is the size the last row expects back.
    Screen::SetResolution(810, 1755, true);
    Debug::FrameRateWatcher watcher;
    const Color background(0.1f, 0.2f, 0.6f, 1);
    const Color ball(0.9f, 0.8f, 0.1f, 1);
    AddCamera({0, 0, -5}, background);
    AddShape(PrimitiveType::Sphere, {0, 0, 0}, ball);

    // The minimum keeps the proportions, 432 / 810 = 936 / 1755 = 0.533, which is why the picture
    // stays the same.
    const struct {
        const char* name;
        void (*apply)(Debug::FrameRateWatcher&);
        int width, height;
    } rows[] = {
        {"recorded", [](Debug::FrameRateWatcher&) {}, 810, 1755},
        {"minimum", [](Debug::FrameRateWatcher& w) { w.SetMinimumResolution(); }, 432, 936},
        {"restored", [](Debug::FrameRateWatcher& w) { w.RestoreResolution(); }, 810, 1755},
    };
    for (const auto& row : rows) {
        row.apply(watcher);
        Draw();
        EXPECT_EQ(_screenW, row.width) << row.name;
        EXPECT_EQ(_screenH, row.height) << row.name;
        EXPECT_EQ(RenderDevice::screenTargetWidth(), row.width) << row.name;
        // The probes follow the size of the row: the centre is (405, 877) at full size and (216,
        // 468) at the minimum. The corner probes sit two pixels in from the edges.
        EXPECT_TRUE(sgtest::SameRgb(ball, ScreenPixel(row.width / 2, row.height / 2))) << row.name;
        EXPECT_TRUE(sgtest::SameRgb(background, ScreenPixel(2, 2))) << row.name;
        EXPECT_TRUE(sgtest::SameRgb(background, ScreenPixel(row.width - 3, row.height - 3))) << row.name;
    }
}

}  // namespace
