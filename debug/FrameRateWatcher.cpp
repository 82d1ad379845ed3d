/*
 * Measures frame times and lowers the screen resolution when they are too long.
 * PrepareSetResolution starts a sampling period of a given number of frames, Update counts it down
 * while summing the logarithms of the frame times, and ExecuteSetResolution turns the sum into a
 * mean and picks the new size. The size seen by the constructor is the reference for the aspect
 * ratio and for RestoreResolution. The two smoothed times in Update take no part in the choice.
 */
#include "debug/FrameRateWatcher.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

// Every step is 32-bit float arithmetic, as the sizes are defined: rounding up a product that
// lands a hair above a whole number (0.53333 x 810 gives 433, not 432) depends on it.

using namespace platform;

namespace Debug {
namespace {

constexpr int kMinimumSampledFrames = 20;
constexpr float kSlowFrameSeconds = 0.025f;          // 40 frames per second
constexpr float kTargetFrameSeconds = 0.016666668f;  // 60 frames per second
constexpr float kMinimumPixels = 186624.0f;          // 432 x 432

// The shortest decimal that reads back as the same float ("20", "20.5"), whole numbers without
// an exponent.
std::string ShortestFloat(float value) {
    char buffer[32];
    // Whole numbers leave here, since %g with one digit would turn 20 into "2e+01", which also
    // reads back as 20.
    if (std::fabs(value) < 1e7f && value == std::floor(value)) {
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
        return buffer;
    }
    // Nine significant digits identify any finite float, so the loop needs no fallback.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value)
            break;
    }
    return buffer;
}

std::string Fixed3(float value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(value));
    return buffer;
}

int CeilToInt(float value) {
    return static_cast<int>(std::ceil(value));
}

// With a positive frameTimeK, the old value's weight shrinks as the sample grows, so smoothing
// follows elapsed time rather than the number of frames.
float Smooth(float smoothed, float sample) {
    return sample + (smoothed - sample) * std::exp(sample * -FrameRateWatcher::frameTimeK * 60.0f);
}

}  // namespace

FrameRateWatcher::FrameRateWatcher() : _originalWidth(Screen::width()), _originalHeight(Screen::height()) {}

void FrameRateWatcher::Update() {
    const float dt = Time::unscaledDeltaTime();
    const float gdt = Time::deltaTime();
    _frameTime = Smooth(_frameTime, dt);
    _clampedFrameTime = Smooth(_clampedFrameTime, gdt);
    if (_setResolutionFrameTimer < 1)
        return;
    // Logarithms lead to a geometric mean, on which a single hitch weighs less: 10 ms and 40 ms
    // give 20 ms, not 25.
    _logDeltaTimeSum += std::log(dt);
    _deltaTimeFrames += 1;
    _setResolutionFrameTimer -= 1;
    if (_setResolutionFrameTimer <= 0)
        ExecuteSetResolution();
}

void FrameRateWatcher::PrepareSetResolution(int autoExecutionFrameTimer) {
    _logDeltaTimeSum = 0;
    _deltaTimeFrames = 0;
    _setResolutionFrameTimer = autoExecutionFrameTimer;
}

void FrameRateWatcher::ExecuteSetResolution() {
    // A period prepared with fewer than 20 frames ends here without a change.
    if (_deltaTimeFrames < kMinimumSampledFrames)
        return;
    const int w = Screen::width();
    const int h = Screen::height();
    if (w <= minimumSize || h <= minimumSize)
        return;
    const float avgDt = std::exp(_logDeltaTimeSum / _deltaTimeFrames);
    Log::Info(
        Str("ExecuteSetResolution: avgDt=", Fixed3(avgDt), " frames=", ShortestFloat(_deltaTimeFrames)));
    if (avgDt >= kSlowFrameSeconds) {
        const float longer = static_cast<float>(std::max(_originalWidth, _originalHeight));
        const float shorter = static_cast<float>(std::max(std::min(_originalWidth, _originalHeight), 1));
        // The pixel floor keeps the original aspect with a shorter side of 432: for 1920x1080 it
        // is 1.7778 x 186624 = 331776 pixels, or 768x432.
        const int minPixels = CeilToInt(longer / shorter * kMinimumPixels);
        const float scale =
            std::max(kTargetFrameSeconds / avgDt, static_cast<float>(minPixels) / static_cast<float>(w * h));
        // The time ratio is at most about 0.667 here, so a scale of 1 or more comes from the pixel
        // floor, and the picture is not enlarged.
        if (scale < 1) {
            // The scale counts pixels, so each side takes its root. At 31.25 ms on 1920x1080 the
            // scale is 0.533, the root 0.7303 and the new size 1403x789.
            const float s = std::sqrt(scale);
            const int newWidth = CeilToInt(s * static_cast<float>(w));
            const int newHeight = CeilToInt(s * static_cast<float>(h));
            if (newWidth != w || newHeight != h) {
                Log::Info(Str("\t", w, "x", h, " -> ", newWidth, "x", newHeight));
                Screen::SetResolution(newWidth, newHeight, true);
            }
        }
    }
    // Back to idle: with the timer at 0, Update samples nothing until PrepareSetResolution is
    // called again.
    _logDeltaTimeSum = 0;
    _deltaTimeFrames = 0;
    _setResolutionFrameTimer = 0;
}

// The shorter original side becomes minimumSize and the longer one follows the aspect: with a
// minimumSize of 540, 1080x1920 gives 540x960. A square screen takes the second branch.
void FrameRateWatcher::SetMinimumResolution() {
    const float size = static_cast<float>(minimumSize);
    if (_originalWidth < _originalHeight)
        Screen::SetResolution(
            minimumSize,
            CeilToInt(static_cast<float>(_originalHeight) * size / static_cast<float>(_originalWidth)), true);
    else
        Screen::SetResolution(CeilToInt(static_cast<float>(_originalWidth) * size /
                                        static_cast<float>(std::max(_originalHeight, 1))),
                              minimumSize, true);
}

void FrameRateWatcher::RestoreResolution() {
    Screen::SetResolution(_originalWidth, _originalHeight, true);
}

}  // namespace Debug
