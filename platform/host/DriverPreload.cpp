#include "platform/host/DriverPreload.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <chrono>
#include <cstring>
#include <exception>

#include "platform/host/WindowOpening.h"

// Rejected: opening the driver library by its file name (dlopen of the vendor's GLX or DRI
// file), which ties the host to one vendor's layout; EGL finds the driver the way it always does.

namespace platform {

DriverPreload::DriverPreload() {
    if (!WindowOpening::threadsAvailable())
        return;
    try {
        _thread = std::thread([this] { Load(); });
    } catch (const std::exception&) {
        // no thread to be had: the window's opening loads the driver itself, as it would anyway
    }
}

void DriverPreload::Wait() {
    if (_thread.joinable())
        _thread.join();
}

DriverPreload::~DriverPreload() {
    Wait();
    if (_display)
        eglTerminate(static_cast<EGLDisplay>(_display));
}

void DriverPreload::Load() {
    const auto start = std::chrono::steady_clock::now();
    LoadDriver();
    _seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void DriverPreload::LoadDriver() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!getPlatformDisplay || !clientExt || !std::strstr(clientExt, "EGL_MESA_platform_surfaceless"))
        return;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor))
        _display = display;
}

}  // namespace platform
