#pragma once
// The physics simulation of the running engine's scene, one of its fixed modules. Each physics
// step of the frame loop it moves
// colliders and kinematic bodies to their transforms, advances the simulation by exactly one
// step of fixedDeltaTime, writes dynamic bodies back to their transforms, then sends the step's
// contact messages (enter, stay, exit) for collisions and triggers.

#include <memory>

#include "platform/core/SceneModule.h"

namespace platform {

class Scene;
namespace detail {
class BulletWorld;
}

class PhysicsWorld final : public SceneModule {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;

    // The physics world of the running engine's scene; null without one.
    static PhysicsWorld* Current();
    // Steps taken so far.
    int stepCount() const;
    // Wall-clock seconds spent inside FixedStep (the simulation and its contact messages) while
    // steps were timed; 0 when they never were.
    double stepSeconds() const { return _stepSeconds; }
    // Off by default: two clock reads a step are a measurable share of a small scene's step,
    // and only the frame statistics (--stats) read the figure.
    void TimeSteps(bool timed) { _timed = timed; }

    detail::BulletWorld& bullet() { return *_world; }

private:
    std::unique_ptr<detail::BulletWorld> _world;
    double _stepSeconds = 0;
    bool _timed = false;
};

}  // namespace platform
