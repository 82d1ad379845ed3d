/*
 * Holds the application and screen settings in two function-local statics that the static
 * accessors read and write. Setters only record a value, so the host has to poll for it:
 * quitRequested() for a stop, resolutionVersion() for a new size. Engine's constructor resets both
 * structs, so nothing set before it survives.
 */
#include "platform/core/Application.h"

#include <algorithm>

namespace platform {
namespace {
struct AppState {
    int targetFrameRate = -1;
    bool focused = true;
    bool quitRequested = false;
};
struct ScreenState {
    int width = kDefaultScreenWidth;
    int height = kDefaultScreenHeight;
    bool fullScreen = true;
    int version = 0;
};
AppState& A() {
    static AppState s;
    return s;
}
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int Application::targetFrameRate() {
    return A().targetFrameRate;
}
void Application::targetFrameRate(int fps) {
    A().targetFrameRate = fps;
}
bool Application::isFocused() {
    return A().focused;
}
bool Application::isPlaying() {
    return true;
}
// Also drops a pending quit request, so one run's Quit() does not carry over into the next engine.
void Application::Reset() {
    A() = AppState{};
}
void Application::Quit() {
    A().quitRequested = true;
}
bool Application::quitRequested() {
    return A().quitRequested;
}
void Application::SetFocused(bool focused) {
    A().focused = focused;
}

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
bool Screen::fullScreen() {
    return S().fullScreen;
}
void Screen::SetResolution(int width, int height, bool fullScreen) {
    // Both sizes are at least 1: SetResolution(0, -5, true) stores 1 by 1.
    S().width = std::max(width, 1);
    S().height = std::max(height, 1);
    S().fullScreen = fullScreen;
    S().version += 1;
}
void Screen::Reset(int width, int height) {
    // The version returns to 0 too, so a count remembered from before is no longer comparable.
    S() = ScreenState{};
    S().width = std::max(width, 1);
    S().height = std::max(height, 1);
}
int Screen::resolutionVersion() {
    return S().version;
}
float Screen::dpi() {
    return 160.0f;
}

}  // namespace platform
