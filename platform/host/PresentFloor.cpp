#include "platform/host/PresentFloor.h"

#include <GLES3/gl3.h>

#include "platform/host/FrameFence.h"
#include "platform/host/FrameStats.h"
#include "platform/host/FrameTimes.h"
#include "platform/host/WindowHost.h"
#include "platform/render/RenderDevice.h"

// Measured after the run's frames rather than before the first one: start-up and the first
// frame then keep their own times, and the driver has warmed up as it had for the frames.

namespace platform {
namespace {
constexpr int kWarmUpFrames = 10;
}  // namespace

std::optional<double> PresentFloor::Measure(WindowHost* window, int frames) {
    if (frames <= 0 || !RenderDevice::hasContext() || !RenderDevice::Begin())
        return std::nullopt;
    FrameTimes times(static_cast<std::size_t>(frames));
    FrameFence fence;  // as the frame loop waits on the frame before
    for (int i = 0; i < kWarmUpFrames + frames; ++i) {
        const double start = FrameStats::SecondsSinceStart();
        if (!RenderDevice::Begin() || !RenderDevice::BindScreenTarget())
            return std::nullopt;
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        fence.AfterFrame();
        if (window)
            window->Present();
        if (i >= kWarmUpFrames)
            times.Add(FrameStats::SecondsSinceStart() - start);
    }
    return times.Summarize().medianSeconds;
}

}  // namespace platform
