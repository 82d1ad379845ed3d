/*
 * Funnels the three contact events into Notify, which stores the record, asks Check whether the
 * other object passes the filter, then latches the phase's flag and runs that phase's callbacks.
 * Rejected contacts change the stored record only. Flags stay set until ResetTriggerState.
 */
#include "kit/views/CollisionHandler.h"

#include "platform/core/SceneObject.h"

namespace Corvix::Scripts::Views {

using platform::Collision;
using platform::Component;
using platform::Ref;

void CollisionHandler::ResetTriggerState() {
    _collision.reset();
    _stay = false;
    _enter = false;
    _exit = false;
}

void CollisionHandler::OnCollisionEnter(const Collision& c) {
    Notify(Phase::Enter, c);
}
void CollisionHandler::OnCollisionStay(const Collision& c) {
    Notify(Phase::Stay, c);
}
void CollisionHandler::OnCollisionExit(const Collision& c) {
    Notify(Phase::Exit, c);
}

bool CollisionHandler::Check(const Collision& c, Ref<Component>& found) const {
    found.Reset();
    if (_all)
        return true;
    // Accept-all has already returned, so only the filtered modes need the other object.
    const platform::SceneObject* other = c.sceneObject.get();
    if (!other)
        return false;
    // A null list given to Setup acts like an empty one and matches nothing.
    if (_tags)
        for (const std::string& tag : *_tags)
            if (other->tag() == tag)
                return true;
    if (_types)
        for (const ComponentType& type : *_types) {
            found = type.FindOn(*other);
            if (found)
                return true;
        }
    found.Reset();
    return false;
}

void CollisionHandler::Notify(Phase phase, const Collision& c) {
    _collision = c;
    Ref<Component> found;
    if (!Check(c, found))
        return;
    auto& flag = phase == Phase::Enter ? _enter : (phase == Phase::Stay ? _stay : _exit);
    // Set before the callbacks, so that they see the flag and may reset it themselves.
    flag = true;
    auto& recordCallback = phase == Phase::Enter ? onEnter : (phase == Phase::Stay ? onStay : onExit);
    auto& componentCallback =
        phase == Phase::Enter ? onEnterComponent : (phase == Phase::Stay ? onStayComponent : onExitComponent);
    if (recordCallback)
        recordCallback(c);
    if (componentCallback)
        componentCallback(found);
}

}  // namespace Corvix::Scripts::Views
