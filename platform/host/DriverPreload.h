#pragma once
// Loads the GL driver beside the first steps of a window's opening. SDL loads itself and
// connects to the display server before it asks for the driver, and loading the driver (its
// libraries and their relocations: most of the window's opening on llvmpipe) needs neither. An
// EGL display that needs no display server (Mesa's surfaceless platform) loads the same driver
// library, which SDL's GL loader then finds loaded. Nothing happens where EGL offers no such
// display or the build has no threads.
//
// The host makes the engine and loads the scene once the loading has ended (Wait). Side by side
// with it, both went slower: under Xvfb with llvmpipe at 810x1755, the harness's scene loaded in
// 14-15 ms instead of 11 and the game's in 39 instead of 16, and the first frame came 2-12 ms
// later (medians of 6-20 interleaved launches, seven comparisons). Both fault in fresh memory,
// and the loader maps and relocates the driver's libraries (some 40 MB) under the process's
// locks; the scene's load still ends well before the window's context is ready.

#include <thread>

namespace platform {

class DriverPreload {
public:
    // Starts loading on a thread of its own.
    DriverPreload();
    // Waits until the loading has ended, whether or not it loaded anything (at once when no
    // thread was started, and on later calls). Call on the thread that made the preload.
    void Wait();
    // After Wait: whether the driver was loaded here, and how long the loading took.
    bool loaded() const { return _display != nullptr; }
    double seconds() const { return _seconds; }
    // Waits, then lets the display go (the driver stays while the window's GL uses it). Destroy
    // on the thread that made it, once the window's context exists (or failed).
    ~DriverPreload();
    DriverPreload(const DriverPreload&) = delete;
    DriverPreload& operator=(const DriverPreload&) = delete;

private:
    void Load();
    void LoadDriver();

    std::thread _thread;
    void* _display = nullptr;  // an EGLDisplay once initialised
    double _seconds = 0;
};

}  // namespace platform
