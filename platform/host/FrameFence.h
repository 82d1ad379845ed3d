#pragma once
// Keeps the GPU at most one frame behind the host. Offscreen, nothing ever waits for the driver
// (no swap), so without this it queues every frame's commands and memory grows each frame.

namespace platform {

class FrameFence {
public:
    FrameFence() = default;
    ~FrameFence();
    FrameFence(const FrameFence&) = delete;
    FrameFence& operator=(const FrameFence&) = delete;

    // After a frame's drawing: marks its end and waits until the previous frame's commands are
    // done. Does nothing without a render context.
    void AfterFrame();

private:
    void Release();

    void* _previous = nullptr;  // the previous frame's GLsync
    unsigned _generation = 0;   // the render device's context generation the fence belongs to
    bool _reported = false;     // one error line per run, not one per frame
};

}  // namespace platform
