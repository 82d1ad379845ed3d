#pragma once
// A per-scene subsystem (physics, input, animation, rendering) plugged into the frame loop.
// The loop calls the hooks of every module of the running scene in the phase order of the frame.

namespace platform {

class SceneModule {
public:
    virtual ~SceneModule() = default;
    // After every FixedUpdate of one physics step: advance the simulation by `dt`, then report
    // contacts.
    virtual void FixedStep(float dt) { (void)dt; }
    // Pointer events to their handlers.
    virtual void ProcessInput() {}
    // After the routine phase: animators pose their skeletons.
    virtual void Animate(float dt) { (void)dt; }
    // Cameras with a target texture, screen cameras by depth, then canvases.
    virtual void Render() {}
    // After deferred destruction.
    virtual void EndFrame() {}
    // Lower runs first within a phase.
    virtual int order() const { return 0; }
};

}  // namespace platform
