#include "samples/sandbox/ContactLogger.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace {
std::string NameOf(const platform::Ref<platform::SceneObject>& o) {
    return o ? o->name() : std::string("(gone)");
}
}  // namespace

void ContactLogger::RegisterFields(platform::TypeBuilder<ContactLogger>& t) {
    t.Field("_logCollisions", &ContactLogger::_logCollisions)
        .Field("_logTriggers", &ContactLogger::_logTriggers);
}

void ContactLogger::OnCollisionEnter(const platform::Collision& c) {
    if (_logCollisions)
        platform::Log::Info(
            platform::Str("[Sandbox] ", sceneObject().name(), " collision enter ", NameOf(c.sceneObject)));
}

void ContactLogger::OnCollisionExit(const platform::Collision& c) {
    if (_logCollisions)
        platform::Log::Info(
            platform::Str("[Sandbox] ", sceneObject().name(), " collision exit ", NameOf(c.sceneObject)));
}

void ContactLogger::OnTriggerEnter(platform::Collider& other) {
    if (_logTriggers)
        platform::Log::Info(
            platform::Str("[Sandbox] ", sceneObject().name(), " trigger enter ", other.sceneObject().name()));
}

void ContactLogger::OnTriggerExit(platform::Collider& other) {
    if (_logTriggers)
        platform::Log::Info(
            platform::Str("[Sandbox] ", sceneObject().name(), " trigger exit ", other.sceneObject().name()));
}
