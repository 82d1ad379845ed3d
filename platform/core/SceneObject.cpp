/*
 * Builds scene nodes, attaches their components and tears them down. The constructor makes the
 * transform the node's first component and keeps a raw pointer to it beside the owning list, so
 * both share one lifetime. Activation and attachment update the node's own state first and then
 * hand over to Lifecycle.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace platform {

SceneObject::SceneObject() : SceneObject(nullptr) {}

SceneObject::SceneObject(std::unique_ptr<Transform> transform) {
    std::unique_ptr<Transform> t = transform ? std::move(transform) : std::make_unique<Transform>();
    t->_owner = this;
    _transform = t.get();
    _components.push_back(std::move(t));
}

SceneObject::~SceneObject() {
    // Children first, then components in reverse order, so nothing points at freed memory.
    while (!_children.empty())
        _children.pop_back();
    // The constructor pushed the transform first, so it is freed last, after the components added
    // to the object later.
    while (!_components.empty())
        _components.pop_back();
}

Ref<SceneObject> SceneObject::Create(const std::string& name, Scene* scene) {
    if (!scene)
        scene = Engine::current() ? &Engine::current()->scene() : nullptr;
    if (!scene) {
        Log::Error(Str("[Core] SceneObject::Create('", name, "'): there is no running scene"));
        return {};
    }
    return Ref<SceneObject>(&scene->CreateObject(name));
}

namespace {
unsigned long long g_layerChanges = 0;
}

unsigned long long SceneObject::layerChangeCount() {
    return g_layerChanges;
}

void SceneObject::layer(int value) {
    if (value < 0 || value > 31) {
        Log::Error(Str("[Core] layer ", value, " of '", name(), "' is outside 0..31"));
        return;
    }
    _layer = value;
    // Counts accepted writes, not differences: setting the same layer again also bumps it, while a
    // rejected value does not.
    ++g_layerChanges;
}

void SceneObject::SetActive(bool active) {
    // Compares the object's own flag, not its activity in the hierarchy, so a change made under an
    // inactive parent is still recorded.
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    Lifecycle::RefreshActivity(*this);
}

std::string SceneObject::path() const {
    std::string p = name();
    // Prepends while climbing: "Hand" becomes "Arm/Hand", then "Body/Arm/Hand".
    for (SceneObject* o = _parent; o; o = o->_parent)
        p = o->name() + "/" + p;
    return p;
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    if (dynamic_cast<Transform*>(&c)) {
        Log::Error(Str("[Core] '", name(), "' already has its Transform"));
        return *_transform;
    }
    c._owner = this;
    _components.push_back(std::move(component));
    Lifecycle::Attached(c);
    return c;
}

}  // namespace platform
