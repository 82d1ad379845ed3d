#pragma once
// Application and screen settings. The engine only stores them; the host applies them
// (frame pacing, render resolution, window size) and reports pause and resume.

namespace platform {

// The portrait phone screen the game is laid out for (and the default window and offscreen size).
inline constexpr int kDefaultScreenWidth = 810;
inline constexpr int kDefaultScreenHeight = 1755;

class Application {
public:
    // Frames per second the host paces to; -1 means the platform default (60 on phones).
    static int targetFrameRate();
    static void targetFrameRate(int fps);
    static bool isFocused();
    static bool isPlaying();
    static void Reset();
    static void SetFocused(bool focused);  // host only
    // Asks the host to end the run after the current frame (a window closes, a headless run stops
    // before its frame count).
    static void Quit();
    static bool quitRequested();
};

class Screen {
public:
    static int width();
    static int height();
    static bool fullScreen();
    // Render resolution; the host upscales it to the window when it is smaller.
    static void SetResolution(int width, int height, bool fullScreen);
    static void Reset(int width = kDefaultScreenWidth, int height = kDefaultScreenHeight);
    // Version counter bumped by SetResolution, so the host sees new requests.
    static int resolutionVersion();
    static float dpi();
};

}  // namespace platform
