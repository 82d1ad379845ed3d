/*
 * Holds one process-wide set of clock values. BeginFrame advances the scaled and unscaled clocks,
 * while BeginFixedStep advances the fixed clock and makes deltaTime and time read fixed values
 * until EndFixedStep. Real time is added separately, neither clamped nor scaled.
 */
#include "platform/core/Time.h"

#include <algorithm>

namespace platform {
namespace {
struct Clock {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1;
    float time = 0;
    float unscaledTime = 0;
    float fixedTime = 0;
    float realtime = 0;
    int frameCount = 0;
    bool inFixedStep = false;
};
Clock& C() {
    static Clock clock;
    return clock;
}
}  // namespace

float Time::deltaTime() {
    return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime;
}
float Time::unscaledDeltaTime() {
    return C().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return C().fixedDeltaTime;
}
void Time::fixedDeltaTime(float seconds) {
    C().fixedDeltaTime = std::max(seconds, 0.0001f);
}
float Time::maximumDeltaTime() {
    return C().maximumDeltaTime;
}
void Time::maximumDeltaTime(float seconds) {
    C().maximumDeltaTime = std::max(seconds, 0.0001f);
}
float Time::timeScale() {
    return C().timeScale;
}
void Time::timeScale(float scale) {
    C().timeScale = std::max(scale, 0.0f);
}
float Time::time() {
    return C().inFixedStep ? C().fixedTime : C().time;
}
float Time::unscaledTime() {
    return C().unscaledTime;
}
float Time::fixedTime() {
    return C().fixedTime;
}
float Time::realtimeSinceStartup() {
    return C().realtime;
}
int Time::frameCount() {
    return C().frameCount;
}
bool Time::inFixedTimeStep() {
    return C().inFixedStep;
}

void Time::Reset() {
    // Settings go back to their defaults along with the counters, so a changed timeScale or step
    // length does not survive a reset.
    C() = Clock{};
}

void Time::BeginFrame(float realFrameSeconds) {
    Clock& c = C();
    // With the default maximum, a 0.5 s hitch counts as 1/3 s, and at timeScale 0.5 deltaTime is
    // then 1/6 s. The unscaled clock takes the clamped value too, so it falls behind real time
    // after a hitch.
    float unscaled = std::min(std::max(realFrameSeconds, 0.0f), c.maximumDeltaTime);
    c.unscaledDeltaTime = unscaled;
    c.deltaTime = unscaled * c.timeScale;
    c.unscaledTime += unscaled;
    c.time += c.deltaTime;
    c.frameCount += 1;
}

void Time::BeginFixedStep() {
    C().inFixedStep = true;
    // Advanced before the step's callbacks, so time() reads 0.02 in the first default step, not 0.
    C().fixedTime += C().fixedDeltaTime;
}

void Time::EndFixedStep() {
    C().inFixedStep = false;
}
void Time::AddRealTime(float seconds) {
    C().realtime += seconds;
}

}  // namespace platform
