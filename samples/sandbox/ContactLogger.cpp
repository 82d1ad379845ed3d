/*
 * Turns physics callbacks into log lines. Each of the four callbacks checks its switch, one for
 * collisions and one for triggers, and passes its own name, a phrase and the other object's name
 * to Line. The phrase carries the spaces on both sides, so Line only joins the pieces.
 */
#include "samples/sandbox/ContactLogger.h"

#include <string>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace {
// A collision may arrive with an empty object reference; the line is still written, with a
// placeholder for the name. The trigger callbacks get a collider by reference and have no need of
// this.
std::string NameOf(const platform::Ref<platform::SceneObject>& o) {
    return o ? o->name() : std::string("(gone)");
}

// A contact line is written for every start and end of every contact: plain concatenation, into
// one buffer kept between lines (callbacks run on the frame's thread only).
void Line(const std::string& self, const char* what, const std::string& other) {
    static std::string line;
    // The buffer outlives the call, so without clearing it each line would begin with the previous
    // one.
    line.clear();
    line += "[Sandbox] ";
    line += self;
    line += what;
    line += other;
    platform::Log::Info(line);
}
}  // namespace

void ContactLogger::RegisterFields(platform::TypeBuilder<ContactLogger>& t) {
    t.Field("_logCollisions", &ContactLogger::_logCollisions)
        .Field("_logTriggers", &ContactLogger::_logTriggers);
}

void ContactLogger::OnCollisionEnter(const platform::Collision& c) {
    if (_logCollisions)
        Line(sceneObject().name(), " collision enter ", NameOf(c.sceneObject));
}

void ContactLogger::OnCollisionExit(const platform::Collision& c) {
    if (_logCollisions)
        Line(sceneObject().name(), " collision exit ", NameOf(c.sceneObject));
}

void ContactLogger::OnTriggerEnter(platform::Collider& other) {
    if (_logTriggers)
        Line(sceneObject().name(), " trigger enter ", other.sceneObject().name());
}

void ContactLogger::OnTriggerExit(platform::Collider& other) {
    if (_logTriggers)
        Line(sceneObject().name(), " trigger exit ", other.sceneObject().name());
}
