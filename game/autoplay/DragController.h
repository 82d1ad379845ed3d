#pragma once
// The bot's finger: reaches a motion time by dragging on the play surface the way a person does
// (press, slide at a limited speed, lift and grip again before the finger runs off the screen)
// through pointer events, so the event system and the input poller get exactly what a finger
// gives them, the drag threshold included. It steers by the motion time it is told at each
// update, so a drag the game drops anyway is made up for; when to update is the caller's (see
// DragPacer.h: with more frames than physics steps, not every frame).

#include "platform/core/MathTypes.h"
#include "platform/input/QueuedPointerSource.h"

class DragController {
public:
    struct Settings {
        // Speed limit of the finger, in surface widths per second.
        float maxWidthsPerSecond = 2.0f;
        // Motion time moved by a drag of one full screen width. The play update gives 0.3 per
        // width of the play surface in UI units, so the bot sets it from the surface's size.
        float motionPerWidth = 0.3f;
        // Closer than this to the target: the finger holds still.
        float tolerance = 0.004f;
        // Share of the remaining distance covered per update near the target. What the finger does
        // shows in the motion time after the next update, so a larger share would overshoot.
        float gain = 0.35f;
        // A finger id of its own, so a mouse or a real finger in a window does not mix with it.
        int pointerId = 9;
    };

    DragController(platform::QueuedPointerSource& source, Settings settings);

    // After the game has posed the player: the events for the next frame towards `target` from
    // `motionTime`, moving the finger at most as far as it gets in `deltaSeconds` (the time since
    // its last update). `screenSize` in pixels (the surface covers the screen, its width is the
    // drag's unit), `thresholdPixels` the event system's drag threshold. True when it sent a
    // move (the events a drag is made of), false when it held still, pressed or lifted.
    bool Update(float motionTime, float target, float deltaSeconds, platform::Vector2 screenSize,
                float thresholdPixels);
    // Lifts the finger if it is down (next frame).
    void Release();

    bool isPressed() const { return _pressed; }
    const Settings& settings() const { return _settings; }
    void motionPerWidth(float value) { _settings.motionPerWidth = value; }

private:
    platform::QueuedPointerSource& _source;
    Settings _settings;
    bool _pressed = false;
    bool _dragging = false;
    platform::Vector2 _position;
    platform::Vector2 _pressPosition;
};
