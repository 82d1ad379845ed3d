#pragma once
// Smooths the frame time and, once armed, samples frames and lowers the render resolution when
// the game runs slower than 40 frames per second: the pixel count shrinks by the factor that
// would bring the frame time to 1/60 s, never below a short side of 432 pixels for the shape
// recorded at construction. The owner calls Update once a frame; nothing in the engine does.
// Resolution changes go through Screen::SetResolution (full screen); the host then draws the
// frame at that size and scales it up to the window.

#include <cstdint>

namespace Debug {

class FrameRateWatcher {
public:
    static constexpr float frameTimeK = 0.05f;
    static constexpr int minimumSize = 432;

    // Records the current screen size as the one RestoreResolution goes back to.
    FrameRateWatcher();

    void Update();
    // Clears the samples and samples the next `autoExecutionFrameTimer` frames (0 or less: none).
    void PrepareSetResolution(int autoExecutionFrameTimer);
    // Lowers the resolution from the samples (20 frames at least; a side above 432 pixels).
    void ExecuteSetResolution();
    void SetMinimumResolution();
    void RestoreResolution();

    // Seconds, smoothed: the unscaled frame time and the game clock's (scaled, clamped) one.
    float frameTime() const { return _frameTime; }
    float clampedFrameTime() const { return _clampedFrameTime; }
    int setResolutionFrameTimer() const { return _setResolutionFrameTimer; }

private:
    float _frameTime = 0;
    float _clampedFrameTime = 0;
    float _logDeltaTimeSum = 0;
    float _deltaTimeFrames = 0;
    std::int32_t _originalWidth = 0;
    std::int32_t _originalHeight = 0;
    std::int32_t _setResolutionFrameTimer = 0;
};

}  // namespace Debug
