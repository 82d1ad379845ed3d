#pragma once
// The game clock. The frame loop writes it once per frame; everything else reads it.

namespace platform {

// Two clock readings closer than this count as equal: a wait of s seconds is over when s minus
// this has passed, so float rounding of summed frame times never costs a whole extra frame.
inline constexpr float kTimeToleranceSeconds = 1e-5f;

class Time {
public:
    // Scaled seconds of the current frame: min(real frame time, maximumDeltaTime) x timeScale.
    // Inside FixedUpdate and physics callbacks it reads fixedDeltaTime, as the game expects.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void fixedDeltaTime(float seconds);
    static float maximumDeltaTime();
    static void maximumDeltaTime(float seconds);
    static float timeScale();
    static void timeScale(float scale);
    // Scaled seconds since the engine started, at the start of this frame (or physics step).
    static float time();
    static float unscaledTime();
    static float fixedTime();
    // Seconds of wall-clock time since start-up, as the host measured it.
    static float realtimeSinceStartup();
    static int frameCount();
    static bool inFixedTimeStep();

    // Frame loop only.
    static void Reset();
    static void BeginFrame(float realFrameSeconds);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void AddRealTime(float seconds);
};

}  // namespace platform
