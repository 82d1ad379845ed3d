/*
 * Contacts of all three kinds take one path: the physics handlers pass their phase to Notify,
 * which remembers the collider, asks Check whether the current mode accepts it, and only then
 * raises that phase's flag and runs its callbacks. The SetTarget overloads choose the mode Check
 * switches on. Flags stay raised until ResetTriggerState, so code that polls them has to call it
 * between readings.
 */
#include "kit/views/TriggerHandler.h"

#include "platform/core/SceneObject.h"

namespace Corvix::Scripts::Views {

using platform::Collider;
using platform::Component;
using platform::Ref;

void TriggerHandler::SetTarget(std::shared_ptr<std::vector<ComponentType>> types) {
    _types = std::move(types);
    _checkType = CheckType::Types;
}

void TriggerHandler::SetTarget(const std::string& tagName) {
    _checkType = CheckType::Tag;
    // Wrapped as a list of one, so Check has a single path for one tag and for several.
    _tags = std::make_shared<std::vector<std::string>>(1, tagName);
}

void TriggerHandler::SetTarget(std::shared_ptr<std::vector<std::string>> tagNames) {
    _tags = std::move(tagNames);
    _checkType = CheckType::Tag;
}

void TriggerHandler::SetTarget() {
    _checkType = CheckType::Any;
}

// Leaves the mode and its targets alone, so the same filter applies to the next contact.
void TriggerHandler::ResetTriggerState() {
    _triggeredCollider.Reset();
    _stay = false;
    _enter = false;
    _exit = false;
}

void TriggerHandler::OnTriggerEnter(Collider& other) {
    Notify(Phase::Enter, other);
}
void TriggerHandler::OnTriggerStay(Collider& other) {
    Notify(Phase::Stay, other);
}
void TriggerHandler::OnTriggerExit(Collider& other) {
    Notify(Phase::Exit, other);
}

bool TriggerHandler::Check(Collider& other, Ref<Component>& found) const {
    const platform::SceneObject& object = other.sceneObject();
    switch (_checkType) {
        case CheckType::Type:
            found = _type ? _type->FindOn(object) : Ref<Component>();
            return static_cast<bool>(found);
        case CheckType::Tag:
            found.Reset();
            if (_tags)
                for (const std::string& tag : *_tags)
                    if (object.tag() == tag)
                        return true;
            return false;
        case CheckType::Any:
            found.Reset();
            return true;
        case CheckType::Types:
            // List order decides: with types A and B listed and both on the object, A is the one
            // reported. A null list accepts nothing.
            if (_types)
                for (const ComponentType& type : *_types) {
                    found = type.FindOn(object);
                    if (found)
                        return true;
                }
            found.Reset();
            return false;
        case CheckType::None:
            break;
    }
    found.Reset();
    return false;
}

void TriggerHandler::Notify(Phase phase, Collider& other) {
    // Stored before the filter runs, so a flag raised by one contact can stand beside the collider
    // of a later, rejected one.
    _triggeredCollider = Ref<Collider>(&other);
    Ref<Component> found;
    if (!Check(other, found))
        return;
    auto& flag = phase == Phase::Enter ? _enter : (phase == Phase::Stay ? _stay : _exit);
    // Raised before the callbacks, which therefore see it set and may call ResetTriggerState
    // without it being raised again afterwards.
    flag = true;
    auto& colliderCallback = phase == Phase::Enter ? onEnter : (phase == Phase::Stay ? onStay : onExit);
    auto& typeCallback =
        phase == Phase::Enter ? onEnterType : (phase == Phase::Stay ? onStayType : onExitType);
    if (colliderCallback)
        colliderCallback(other);
    if (typeCallback)
        typeCallback(found);
}

}  // namespace Corvix::Scripts::Views
