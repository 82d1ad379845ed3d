/*
 * Wraps a BulletWorld as the scene's physics module, forwarding each fixed step to it and timing
 * the step on request.
 */
#include "platform/physics/PhysicsWorld.h"

#include <chrono>

#include "platform/core/Engine.h"
#include "platform/core/ModuleCatalog.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Physics.h"

namespace platform {

namespace {
const bool kRegistered = ModuleCatalog::Register<PhysicsWorld>("Physics", ModuleOrder::Physics);
}

// Each engine starts, and leaves, with the default physics settings.
PhysicsWorld::PhysicsWorld(Scene& scene) : _world(std::make_unique<detail::BulletWorld>(scene)) {
    (void)kRegistered;
    Physics::ResetSettings();
}

PhysicsWorld::~PhysicsWorld() {
    // The Bullet world goes first, so its teardown still runs under the settings in force, before
    // they return to defaults.
    _world.reset();
    Physics::ResetSettings();
}

void PhysicsWorld::FixedStep(float dt) {
    if (!_timed) {
        _world->Step(dt);
        return;
    }
    // The steady clock cannot jump backwards, so no step adds a negative time to the sum.
    const auto start = std::chrono::steady_clock::now();
    _world->Step(dt);
    _stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int PhysicsWorld::stepCount() const {
    return _world->stepCount();
}

PhysicsWorld* PhysicsWorld::Current() {
    Engine* engine = Engine::current();
    return engine ? engine->scene().GetModule<PhysicsWorld>() : nullptr;
}

}  // namespace platform
