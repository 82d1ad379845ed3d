#pragma once
// A node of the scene: name, tag, layer, activation, a Transform and components. A scene
// object owns its components and its children; the scene owns its roots.

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class Scene;
class Transform;
class Behaviour;

class SceneObject final : public Object {
public:
    // Creates an active object at the root of `scene` (the engine's scene when null).
    static Ref<SceneObject> Create(const std::string& name = "New Object", Scene* scene = nullptr);
    ~SceneObject() override;

    Transform& transform() { return *_transform; }
    const Transform& transform() const { return *_transform; }
    Scene* scene() const { return _scene; }

    const std::string& tag() const { return _tag; }
    void tag(std::string value) { _tag = std::move(value); }
    bool CompareTag(const std::string& t) const { return _tag == t; }
    int layer() const { return _layer; }
    void layer(int value);
    // Bumped on every layer change of any object: a reader that saw the same count before has no
    // layer to read again.
    static unsigned long long layerChangeCount();

    // True once the object has been torn down (it is about to be freed).
    bool isDestroyed() const { return _destroyed; }
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    // Cascades OnEnable / OnDisable through the subtree whose activity changes.
    void SetActive(bool active);

    template <class T>
    T& AddComponent() {
        auto c = std::make_unique<T>();
        T& ref = *c;
        AttachComponent(std::move(c));
        return ref;
    }
    template <class T>
    Ref<T> GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed)
                return Ref<T>(t);
        return {};
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed)
                out.emplace_back(t);
        return out;
    }
    // Depth-first in hierarchy order, this object first.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        Ref<T> found;
        Visit(includeInactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return !found;
        });
        return found;
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> out;
        Visit(includeInactive, [&](const SceneObject& o) {
            for (auto& c : o._components)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed)
                    out.emplace_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    Ref<T> GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parentObject())
            if (auto c = o->GetComponent<T>())
                return c;
        return {};
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return _children; }
    SceneObject* parentObject() const { return _parent; }
    // Path from the root, names joined by "/".
    std::string path() const;

    // Internal to the engine: attach a component created elsewhere (the template loader).
    Component& AttachComponent(std::unique_ptr<Component> component);
    // Visits this object and its descendants depth-first; `fn` returns false to stop.
    template <class F>
    bool Visit(bool includeInactive, F&& fn) const {
        if (!includeInactive && !_activeInHierarchy)
            return true;
        if (!fn(*this))
            return false;
        for (auto& child : _children)
            if (!static_cast<const SceneObject&>(*child).Visit(includeInactive, fn))
                return false;
        return true;
    }
    template <class F>
    bool Visit(bool includeInactive, F&& fn) {
        if (!includeInactive && !_activeInHierarchy)
            return true;
        if (!fn(*this))
            return false;
        for (auto& child : _children)
            if (!child->Visit(includeInactive, fn))
                return false;
        return true;
    }

    // A detached object (a stand-in for a missing one, see Ref::operator->), or the scene's
    // way to make one with a given kind of transform (a plain Transform when null).
    SceneObject();
    explicit SceneObject(std::unique_ptr<Transform> transform);

private:
    friend class Transform;
    friend class Scene;
    friend class Lifecycle;
    friend class Component;

    Scene* _scene = nullptr;
    SceneObject* _parent = nullptr;
    Transform* _transform = nullptr;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _live = false;  // life-cycle callbacks run (a live scene, not being loaded)
    bool _destroyed = false;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<SceneObject>> _children;
};

template <class T>
Ref<T> Component::GetComponent() const {
    return sceneObject().GetComponent<T>();
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return sceneObject().GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return sceneObject().GetComponentsInChildren<T>(includeInactive);
}

}  // namespace platform
