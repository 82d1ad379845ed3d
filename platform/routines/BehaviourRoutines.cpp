// Behaviour's routine verbs. They are defined here, beside the scheduler, so that core never
// includes routines: core reaches the scheduler only through the module hooks.

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/routines/RoutineScheduler.h"

namespace platform {

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    Engine* e = Engine::current();
    SceneObject& o = sceneObject();
    RoutineScheduler* scheduler = o.scene() ? o.scene()->GetModule<RoutineScheduler>() : nullptr;
    if (!e || !o.scene() || !o.scene()->isLive() || !scheduler) {
        Log::Error(
            Str("[Routine] StartRoutine on '", o.name(), "': the behaviour is not in a running scene"));
        return {};
    }
    if (!o.activeInHierarchy()) {
        Log::Error(Str("[Routine] StartRoutine on '", o.name(), "': the scene object is inactive"));
        return {};
    }
    return scheduler->Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    if (auto* scheduler = Engine::CurrentModule<RoutineScheduler>())
        scheduler->Stop(handle);
}

void Behaviour::StopAllRoutines() {
    if (auto* scheduler = Engine::CurrentModule<RoutineScheduler>())
        scheduler->StopAll(*this);
}

}  // namespace platform
