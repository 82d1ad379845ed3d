#pragma once
// A subsystem of the running engine (physics, input, routines, tweens, animation, rendering)
// plugged into the frame loop. The set of modules is fixed when an engine is made: every type
// registered with ModuleCatalog gets one instance, created in phase order before any object of
// the scene exists and destroyed after the last one is gone. The frame walks them by index and
// none joins or leaves while the engine runs, so a callback that creates the first renderer or
// body of a scene never changes the list the frame is walking.

namespace platform {

class Behaviour;

class SceneModule {
public:
    virtual ~SceneModule() = default;
    // After every FixedUpdate of one physics step: advance the simulation by `dt`, then report
    // contacts.
    virtual void FixedStep(float dt) { (void)dt; }
    // Pointer events to their handlers.
    virtual void ProcessInput() {}
    // After every Update: routines resume, delayed invocations fire, tweens advance.
    virtual void RoutinePhase() {}
    // After the routine phase: animators pose their skeletons.
    virtual void Animate(float dt) { (void)dt; }
    // Cameras with a target texture, screen cameras by depth, then canvases.
    virtual void Render() {}
    // After deferred destruction.
    virtual void EndFrame() {}
    // `behaviour` is being destroyed or its object deactivated: drop the work it hosts. May run
    // inside any callback of the frame.
    virtual void OnBehaviourStopped(Behaviour& behaviour) { (void)behaviour; }
};

}  // namespace platform
