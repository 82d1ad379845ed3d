#pragma once
// A component lives on exactly one scene object. The life-cycle hooks below are called by the
// engine only for components of a live scene (never for templates held by the resource store).

#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace platform {

class SceneObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    // The owner; a detached stand-in when the component has none (only stand-ins have none).
    SceneObject& sceneObject() const;
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    // Components without an on/off switch (Transform) keep enabled() true.
    bool enabled() const { return _enabled; }
    void enabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;

    // Life cycle (engine-called).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    bool isAwake() const { return _awake; }
    // Set by Behaviour's constructor: the loops that visit an object's behaviours (contact
    // messages every step) test this instead of a dynamic_cast per component.
    bool isBehaviour() const { return _isBehaviour; }

protected:
    // For subclasses whose enabled switch has extra effects (renderers, colliders).
    virtual void OnEnabledChanged() {}

private:
    friend class SceneObject;
    friend class Lifecycle;
    friend class Behaviour;
    SceneObject* _owner = nullptr;
    bool _enabled = true;
    bool _awake = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _destroyed = false;
    bool _isBehaviour = false;
};

}  // namespace platform
