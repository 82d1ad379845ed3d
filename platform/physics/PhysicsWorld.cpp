#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/physics/BulletWorld.h"

namespace platform {

PhysicsWorld::PhysicsWorld(Scene& scene) : _world(std::make_unique<detail::BulletWorld>(scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
    _world->Step(dt);
}

int PhysicsWorld::stepCount() const {
    return _world->stepCount();
}

PhysicsWorld* PhysicsWorld::Current() {
    Engine* engine = Engine::current();
    return engine ? engine->scene().GetOrCreateModule<PhysicsWorld>() : nullptr;
}

}  // namespace platform
