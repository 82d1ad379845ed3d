#pragma once
// The floor of a frame: what clearing the screen target, waiting for the previous frame and
// presenting cost with nothing drawn. A frame's time as a multiple of it says how much of the
// frame is the scene's own.

#include <optional>

namespace platform {

class WindowHost;

class PresentFloor {
public:
    // The median seconds of `frames` empty frames (after a few unmeasured ones), presented to
    // `window` or, without one, offscreen; empty without a GL context.
    static std::optional<double> Measure(WindowHost* window, int frames);
};

}  // namespace platform
