/*
 * Keeps a raycaster on the scene's EventSystem list only while it is enabled; without a scene or
 * that module, both hooks do nothing.
 */
#include "platform/ui/BaseRaycaster.h"

#include "platform/core/Scene.h"
#include "platform/ui/EventSystem.h"

namespace platform {

void BaseRaycaster::OnEnable() {
    Scene* scene = sceneObject().scene();
    if (EventSystem* events = scene ? scene->GetModule<EventSystem>() : nullptr)
        events->AddRaycaster(*this);
}

void BaseRaycaster::OnDisable() {
    Scene* scene = sceneObject().scene();
    if (EventSystem* events = scene ? scene->GetModule<EventSystem>() : nullptr)
        events->RemoveRaycaster(*this);
}

}  // namespace platform
