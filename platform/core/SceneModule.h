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
    // The frame's hooks. A module that leaves one as SceneModule's own notes so the first time
    // it is called, and the frame stops calling that hook of that module.
    enum Hook : unsigned char {
        kFixedStep = 1 << 0,
        kProcessInput = 1 << 1,
        kRoutinePhase = 1 << 2,
        kAnimate = 1 << 3,
        kRender = 1 << 4,
        kEndFrame = 1 << 5,
    };

    virtual ~SceneModule() = default;
    // After every FixedUpdate of one physics step: advance the simulation by `dt`, then report
    // contacts.
    virtual void FixedStep(float dt) {
        (void)dt;
        LeaveAlone(kFixedStep);
    }
    // Pointer events to their handlers.
    virtual void ProcessInput() { LeaveAlone(kProcessInput); }
    // After every Update: routines resume, delayed invocations fire, tweens advance.
    virtual void RoutinePhase() { LeaveAlone(kRoutinePhase); }
    // After the routine phase: animators pose their skeletons.
    virtual void Animate(float dt) {
        (void)dt;
        LeaveAlone(kAnimate);
    }
    // Cameras with a target texture, screen cameras by depth, then canvases.
    virtual void Render() { LeaveAlone(kRender); }
    // After deferred destruction.
    virtual void EndFrame() { LeaveAlone(kEndFrame); }
    // `behaviour` is being destroyed or its object deactivated: drop the work it hosts. May run
    // inside any callback of the frame.
    virtual void OnBehaviourStopped(Behaviour& behaviour) { (void)behaviour; }

    // False once the hook has run as SceneModule's own: there is nothing in it. An override
    // never calls SceneModule's hook (it would be called once and then never again).
    bool Runs(Hook hook) const { return (_leftAlone & hook) == 0; }

private:
    void LeaveAlone(Hook hook) { _leftAlone = static_cast<unsigned char>(_leftAlone | hook); }

    unsigned char _leftAlone = 0;
};

}  // namespace platform
