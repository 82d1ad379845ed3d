/*
 * Collects SDL mouse and touch events as they arrive and hands them over at the next Poll. The
 * constructor registers a listener with the window host that passes each event to State::Handle,
 * which filters it and sends it on to Mouse, Touch or ReleaseAll. These convert positions to
 * screen pixels and append to one queue. State also remembers the button and the touching fingers,
 * so that repeated presses and stray releases are dropped.
 */
#include "platform/input/SdlPointerSource.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/host/SdlLibrary.h"
#include "platform/host/WindowHost.h"
#include "platform/input/WindowMapping.h"

namespace platform {

struct SdlPointerSource::State {
    struct Finger {
        SDL_FingerID sdlId;
        int pointerId;
        Vector2 position;
    };
    std::vector<PointerEvent> queued;
    std::vector<Finger> fingers;
    bool mouseDown = false;
    // Last mouse position seen, where ReleaseAll places the mouse's release.
    Vector2 mousePosition;

    // Stays 0 by 0 when the window is not found; WindowToScreen then returns its point unchanged
    // instead of dividing by zero.
    static Vector2 WindowSize(Uint32 windowId) {
        int w = 0, h = 0;
        const SdlFunctions& sdl = SdlLibrary::Get();
        if (SDL_Window* window = sdl.GetWindowFromID(windowId))
            sdl.GetWindowSize(window, &w, &h);
        return Vector2(static_cast<float>(w), static_cast<float>(h));
    }
    static Vector2 ToScreen(Vector2 windowPoint, Vector2 windowSize) {
        return WindowToScreen(
            windowPoint, windowSize,
            Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
    }
    // With ids 1 and 3 in use this gives 2. The search starts at 1 because 0 is the mouse.
    int FreeFingerId() const {
        for (int id = 1;; ++id)
            if (std::none_of(fingers.begin(), fingers.end(),
                             [id](const Finger& f) { return f.pointerId == id; }))
                return id;
    }

    // With window and screen both 800 by 600, y 0 becomes 0.5 and maps to 599.5; without the half
    // it would map to 600, just above the top row.
    void Mouse(PointerPhase phase, int x, int y, Uint32 windowId) {
        // The centre of the pixel, so the top row and the right column still lie inside the screen.
        mousePosition = ToScreen(Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f),
                                 WindowSize(windowId));
        queued.push_back({phase, 0, mousePosition});
    }

    void Touch(const SDL_TouchFingerEvent& e) {
        const Vector2 size = WindowSize(e.windowID);
        // SDL gives finger positions as fractions of the window, so 0.5 across an 800 wide window
        // is point 400.
        const Vector2 position = ToScreen(Vector2(e.x * size.x, e.y * size.y), size);
        auto it = std::find_if(fingers.begin(), fingers.end(),
                               [&e](const Finger& f) { return f.sdlId == e.fingerId; });
        if (e.type == SDL_FINGERDOWN) {
            if (it != fingers.end())
                return;
            fingers.push_back({e.fingerId, FreeFingerId(), position});
            queued.push_back({PointerPhase::Down, fingers.back().pointerId, position});
            return;
        }
        // A finger that ReleaseAll already let go may still move and lift; ignoring it avoids a
        // second Up.
        if (it == fingers.end())
            return;
        // Kept up to date so that ReleaseAll can release the finger where it last was.
        it->position = position;
        if (e.type == SDL_FINGERMOTION) {
            queued.push_back({PointerPhase::Move, it->pointerId, position});
        } else {
            queued.push_back({PointerPhase::Up, it->pointerId, position});
            fingers.erase(it);
        }
    }

    // Forgets the button and the fingers as it releases them, so their real releases, if they
    // arrive later, are dropped.
    void ReleaseAll() {
        if (mouseDown)
            queued.push_back({PointerPhase::Up, 0, mousePosition});
        mouseDown = false;
        for (const Finger& f : fingers)
            queued.push_back({PointerPhase::Up, f.pointerId, f.position});
        fingers.clear();
    }

    void Handle(const SDL_Event& ev) {
        switch (ev.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
                    return;
                // Drops a press while already down and a release while already up, so downs and
                // ups of pointer 0 alternate.
                if ((ev.type == SDL_MOUSEBUTTONDOWN) == mouseDown)
                    return;
                mouseDown = ev.type == SDL_MOUSEBUTTONDOWN;
                Mouse(mouseDown ? PointerPhase::Down : PointerPhase::Up, ev.button.x, ev.button.y,
                      ev.button.windowID);
                return;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID)
                    return;
                // Queued whether or not the button is held, so pointer 0 also reports hovering.
                Mouse(PointerPhase::Move, ev.motion.x, ev.motion.y, ev.motion.windowID);
                return;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID)
                    return;
                Touch(ev.tfinger);
                return;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    ReleaseAll();
                return;
            default:
                return;
        }
    }
};

SdlPointerSource::SdlPointerSource() : _state(std::make_unique<State>()) {
    _state->queued.reserve(32);
    // The listener holds a plain pointer to the state, so it must be removed before the state is
    // destroyed.
    State* state = _state.get();
    WindowHost::SetEventListener(
        [state](const void* sdlEvent) { state->Handle(*static_cast<const SDL_Event*>(sdlEvent)); });
}

// The body runs before _state is destroyed, so the listener never sees a dead pointer.
SdlPointerSource::~SdlPointerSource() {
    WindowHost::SetEventListener(nullptr);
}

void SdlPointerSource::Poll(int frame, std::vector<PointerEvent>& out) {
    (void)frame;  // everything SDL delivered before the frame belongs to it
    out.insert(out.end(), _state->queued.begin(), _state->queued.end());
    _state->queued.clear();
}

}  // namespace platform
