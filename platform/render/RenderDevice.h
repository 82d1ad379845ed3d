#pragma once
// The process-wide GL device: which context draws (none, offscreen, window), the screen target
// that screen cameras draw into (Screen::width x Screen::height), and presenting that target to
// a window. Without a context every call is a quiet no-op, so logic runs anywhere.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/GraphicsContext.h"

namespace platform {

class RenderDevice {
public:
    // Takes over `context` (replacing any previous one). GL objects made under an earlier context
    // are remade lazily.
    static void Attach(std::unique_ptr<GraphicsContext> context);
    // Releases the context and everything the device made with it.
    static void Detach();
    static RenderBackend backend();
    static bool hasContext();
    // Makes the context current for drawing; false (logged once per failure) when there is none
    // or it is lost.
    static bool Begin();
    // Bumped by every Attach / Detach; GL names made under another generation are stale.
    static unsigned generation();

    // Binds the screen target, resizing it to the current render resolution first.
    static bool BindScreenTarget();
    // True when the screen target is the window's own framebuffer (render resolution equal to
    // the window's drawable size): presenting is then the swap alone, no blit.
    static bool drawsIntoWindow();
    static int screenTargetWidth();
    static int screenTargetHeight();
    // Copies the screen target to the window, scaled to fit, and swaps (only swaps when the
    // cameras drew into the window). No-op offscreen.
    static void Present();
    // Waits until the GPU has finished every command given so far (benchmarks, captures).
    static void Finish();
    // RGBA8 pixels of the screen target, bottom row first; false without a context.
    static bool ReadScreenPixels(std::vector<unsigned char>& rgba, int& width, int& height);
};

}  // namespace platform
