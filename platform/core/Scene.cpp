#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace platform {

Scene::Scene(std::string name, bool live) : _name(std::move(name)), _live(live) {}

Scene::~Scene() {
    Clear();
    _moduleOrder.clear();
    _moduleIndex.clear();
    _modules.clear();
}

SceneObject& Scene::CreateObject(const std::string& name, SceneObject* parent, bool live) {
    auto obj = std::make_unique<SceneObject>();
    SceneObject& ref = *obj;
    ref.name(name);
    ref._scene = this;
    ref._live = live && _live;
    ref._parent = parent;
    ref._activeInHierarchy = parent ? parent->activeInHierarchy() : true;
    if (parent) {
        parent->_children.push_back(std::move(obj));
    } else {
        _roots.push_back(std::move(obj));
    }
    return ref;
}

void Scene::Clear() {
    while (!_roots.empty()) {
        SceneObject& last = *_roots.back();
        if (_live && last._live) {
            Lifecycle::DestroyObjectNow(last);
        } else {
            Lifecycle::DiscardObject(last);
        }
    }
    CompactBehaviours();
}

SceneObject* Scene::Find(const std::string& path) const {
    std::size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& r : _roots) {
        if (r->name() != head || r->_destroyed)
            continue;
        if (slash == std::string::npos)
            return r.get();
        Transform* t = r->transform().Find(path.substr(slash + 1));
        return t ? &t->sceneObject() : nullptr;
    }
    return nullptr;
}

std::unique_ptr<SceneObject> Scene::Detach(SceneObject& object) {
    auto& list = object._parent ? object._parent->_children : _roots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
    if (it == list.end())
        return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list.erase(it);
    return owned;
}

void Scene::Reparent(SceneObject& object, SceneObject* newParent) {
    std::unique_ptr<SceneObject> owned = Detach(object);
    if (!owned)
        return;
    object._parent = newParent;
    if (newParent) {
        newParent->_children.push_back(std::move(owned));
    } else {
        _roots.push_back(std::move(owned));
    }
    Lifecycle::RefreshActivity(object);
}

void Scene::MoveSibling(SceneObject& object, int index) {
    auto& list = object._parent ? object._parent->_children : _roots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
    if (it == list.end())
        return;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list.erase(it);
    int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, std::move(owned));
}

void Scene::RegisterBehaviour(Behaviour& behaviour) {
    if (behaviour._sceneSlot >= 0)
        return;
    behaviour._sceneSlot = static_cast<int>(_behaviours.size());
    _behaviours.push_back(&behaviour);
    _unstarted.emplace_back(&behaviour);
}

void Scene::UnregisterBehaviour(Behaviour& behaviour) {
    int slot = behaviour._sceneSlot;
    if (slot >= 0 && slot < static_cast<int>(_behaviours.size()) &&
        _behaviours[static_cast<std::size_t>(slot)] == &behaviour) {
        _behaviours[static_cast<std::size_t>(slot)] = nullptr;
        _behavioursDirty = true;
    }
    behaviour._sceneSlot = -1;
}

void Scene::CompactBehaviours() {
    if (!_behavioursDirty)
        return;
    _behavioursDirty = false;
    std::size_t w = 0;
    for (std::size_t r = 0; r < _behaviours.size(); ++r) {
        if (!_behaviours[r])
            continue;
        _behaviours[w] = _behaviours[r];
        _behaviours[w]->_sceneSlot = static_cast<int>(w);
        ++w;
    }
    _behaviours.resize(w);
}

void Scene::AddModule(std::type_index type, std::unique_ptr<SceneModule> module) {
    SceneModule* raw = module.get();
    _moduleIndex[type] = raw;
    _modules.push_back(std::move(module));
    _moduleOrder.push_back(raw);
    std::stable_sort(_moduleOrder.begin(), _moduleOrder.end(),
                     [](SceneModule* a, SceneModule* b) { return a->order() < b->order(); });
}

}  // namespace platform
