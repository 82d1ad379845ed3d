#pragma once
// Pointer fixtures: an engine whose input module plays a script that the test writes frame by
// frame, and a screen-space canvas (one unit per pixel, 810 x 1755) that the event system
// raycasts. Down/Move/Up queue an event for the next frame; Frame() then delivers it.

#include <string>

#include "platform/core/MathTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/input/ScriptedPointerSource.h"
#include "tests/support/EngineTest.h"

namespace sgtest {

class PointerTest : public EngineTest {
protected:
    PointerTest();

    // A root canvas with a graphic raycaster.
    platform::SceneObject& AddCanvas(const std::string& name = "Canvas");
    // A child of `parent` covering the rectangle [x0, x1) x [y0, y1) of the parent's units (the
    // screen for a child of the canvas), with an invisible graphic that catches raycasts.
    platform::SceneObject& AddArea(platform::SceneObject& parent, const std::string& name, float x0, float y0,
                                   float x1, float y1);
    // The same over the whole parent.
    platform::SceneObject& AddFullArea(platform::SceneObject& parent, const std::string& name);

public:
    // Public so that tables of gestures (lambdas taking the fixture) can call them.
    void Down(platform::Vector2 p, int id = 0) { Queue(platform::PointerPhase::Down, p, id); }
    void Move(platform::Vector2 p, int id = 0) { Queue(platform::PointerPhase::Move, p, id); }
    void Up(platform::Vector2 p, int id = 0) { Queue(platform::PointerPhase::Up, p, id); }

protected:
    platform::ScriptedPointerSource* script = nullptr;

private:
    void Queue(platform::PointerPhase phase, platform::Vector2 p, int id);
};

}  // namespace sgtest
