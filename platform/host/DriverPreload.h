#pragma once
// Loads the GL driver beside the first steps of a window's opening. SDL loads itself and
// connects to the display server (some 20 ms) before it asks for the driver, and loading the
// driver (its libraries and their relocations: most of the window's opening on llvmpipe) needs
// neither. An EGL display that needs no display server (Mesa's surfaceless platform) loads the
// same driver library, which SDL's GL loader then finds loaded. Nothing happens where EGL offers
// no such display or the build has no threads.

#include <thread>

namespace platform {

class DriverPreload {
public:
    // Starts loading on a thread of its own.
    DriverPreload();
    // Joins the thread and lets the display go (the driver stays while the window's GL uses it).
    // Destroy on the thread that made it, once the window's context exists (or failed).
    ~DriverPreload();
    DriverPreload(const DriverPreload&) = delete;
    DriverPreload& operator=(const DriverPreload&) = delete;

private:
    void Load();

    std::thread _thread;
    void* _display = nullptr;  // an EGLDisplay once initialised
};

}  // namespace platform
