/*
 * Resolves a component's owner and running state; the transform and tag accessors go through
 * sceneObject() and so share its fallback for a missing owner.
 */
#include "platform/core/Component.h"

#include "platform/core/Lifecycle.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace platform {

SceneObject& Component::sceneObject() const {
    if (_owner)
        return *_owner;
    detail::ReportEmptyRef("SceneObject (component without owner)");
    return *detail::StandIn<SceneObject>();
}

Transform& Component::transform() const {
    return sceneObject().transform();
}
const std::string& Component::tag() const {
    return sceneObject().tag();
}
bool Component::CompareTag(const std::string& t) const {
    return sceneObject().CompareTag(t);
}

void Component::enabled(bool value) {
    if (_enabled == value)
        return;
    Lifecycle::SetEnabled(*this, value);
}

bool Component::isActiveAndEnabled() const {
    // The owner is tested before it is asked, so a component without one reports false.
    return _enabled && _owner && _owner->activeInHierarchy() && !_destroyed;
}

}  // namespace platform
