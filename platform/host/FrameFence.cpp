#include "platform/host/FrameFence.h"

#include <GLES3/gl3.h>

#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"

// A fence per frame, waiting on the one before, rather than glFinish every frame: the CPU may
// build frame N + 1 while the GPU still draws frame N, and only a screenshot reads pixels back.

namespace platform {
namespace {
// A GPU that is merely slow (llvmpipe on a busy machine) gets a long while; a hung one is logged.
constexpr GLuint64 kWaitNanoseconds = 10000000000ULL;
}  // namespace

FrameFence::~FrameFence() {
    Release();
}

void FrameFence::Release() {
    if (_previous && RenderDevice::hasContext() && RenderDevice::generation() == _generation &&
        RenderDevice::Begin())
        glDeleteSync(static_cast<GLsync>(_previous));
    _previous = nullptr;
}

void FrameFence::AfterFrame() {
    if (!RenderDevice::hasContext() || !RenderDevice::Begin()) {
        _previous = nullptr;
        return;
    }
    if (_previous && RenderDevice::generation() != _generation)
        _previous = nullptr;  // its context is gone and took the fence with it
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!fence) {
        glFlush();  // still hand the frame to the driver so that it does not pile up unsent
        return;
    }
    if (_previous) {
        GLsync previous = static_cast<GLsync>(_previous);
        GLenum result = glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNanoseconds);
        if ((result == GL_WAIT_FAILED || result == GL_TIMEOUT_EXPIRED) && !_reported) {
            _reported = true;
            Log::Error(result == GL_WAIT_FAILED
                           ? "[Host] waiting for the previous frame failed: the GL reported an error"
                           : "[Host] waiting for the previous frame failed: not done after 10 s");
        }
        glDeleteSync(previous);
    } else {
        glFlush();
    }
    _previous = fence;
    _generation = RenderDevice::generation();
}

}  // namespace platform
