/*
 * Owns the object tree through unique pointers, from the roots down through each object's
 * children, together with the modules. Creating, moving and removing an object come down to
 * passing its pointer between those lists; Reparent uses Detach to take it out of the old one.
 * Registered behaviours are held apart as raw pointers, each knowing its slot index, and emptied
 * slots stay until CompactBehaviours closes them.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace platform {

Scene::Scene(std::string name, bool live) : _name(std::move(name)), _live(live) {}

Scene::~Scene() {
    // Objects go first, while the modules their teardown may still use exist.
    Clear();
    DestroyModules();
}

SceneObject& Scene::CreateObject(const std::string& name, SceneObject* parent, bool live,
                                 std::unique_ptr<Transform> transform) {
    SG_ASSERT(!parent || parent->_scene == this, "a parent from another scene");
    if (parent && parent->_scene != this) {
        Log::Error(Str("[Core] CreateObject('", name, "'): the parent '", parent->name(),
                       "' belongs to another scene; made at the root instead"));
        parent = nullptr;
    }
    auto obj = std::make_unique<SceneObject>(std::move(transform));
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
    // Each pass reads the last root afresh, so the list may change while an object is destroyed.
    // The loop ends only if both Lifecycle calls take the object out of _roots.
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
    const std::size_t slash = path.find('/');
    // Without a slash, find returns npos and substr takes the whole path. For "A/B/C" the head is
    // A, and "B/C" goes to Transform::Find.
    const std::string head = path.substr(0, slash);
    // Several roots may share the first name: the first one that holds the rest of the path wins.
    for (auto& r : _roots) {
        if (r->name() != head || r->_destroyed)
            continue;
        if (slash == std::string::npos)
            return r.get();
        if (Transform* t = r->transform().Find(path.substr(slash + 1)))
            return &t->sceneObject();
    }
    return nullptr;
}

// Hands ownership to the caller, or returns null if the object is not in its list. The _parent
// field still names the old parent afterwards.
std::unique_ptr<SceneObject> Scene::Detach(SceneObject& object) {
    // Searched from the back: tearing down (Clear, a parent's children) removes the last entry
    // first, so emptying a list of n objects costs n steps, not n squared.
    auto& list = object._parent ? object._parent->_children : _roots;
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i].get() != &object)
            continue;
        std::unique_ptr<SceneObject> owned = std::move(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return owned;
    }
    return nullptr;
}

void Scene::Reparent(SceneObject& object, SceneObject* newParent) {
    SG_ASSERT(object._scene == this && (!newParent || newParent->_scene == this),
              "reparenting across scenes (Transform::SetParent refuses it first)");
    std::unique_ptr<SceneObject> owned = Detach(object);
    if (!owned)
        return;
    // Set only after Detach, which reads _parent to pick the list to search.
    object._parent = newParent;
    if (newParent) {
        newParent->_children.push_back(std::move(owned));
    } else {
        _roots.push_back(std::move(owned));
    }
    object.transform().MarkWorldDirty();
    Lifecycle::RefreshActivity(object);
}

void Scene::MoveSibling(SceneObject& object, int index) {
    auto& list = object._parent ? object._parent->_children : _roots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
    if (it == list.end())
        return;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list.erase(it);
    // The index counts after removal: in A, B, C, moving A to 1 gives B, A, C. Negative values
    // mean first, large ones last.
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
        // Nulled, not erased: erasing would shift the later entries and make their stored slots
        // wrong.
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
        // Order is kept and slots are renumbered: A, null, C becomes A, C, and C goes from slot 2
        // to 1.
        _behaviours[w] = _behaviours[r];
        _behaviours[w]->_sceneSlot = static_cast<int>(w);
        ++w;
    }
    _behaviours.resize(w);
}

void Scene::CreateModules() {
    if (!_live || !_moduleSlots.empty())
        return;
    const auto& entries = ModuleCatalog::Freeze();
    _moduleSlots.resize(ModuleCatalog::slotCount());
    _moduleOrder.reserve(entries.size());
    for (const auto& e : entries) {
        auto module = e.create(*this);
        _moduleOrder.push_back(module.get());
        // Slot and phase position can differ, so modules are stored by slot while _moduleOrder
        // keeps the phase sequence. Slots fill in phase order, so a module's constructor can find
        // only those made before it.
        _moduleSlots[static_cast<std::size_t>(e.slot)] = std::move(module);
    }
}

void Scene::DestroyModules() {
    // Reverse phase order: rendering goes before physics, as it was made after it.
    std::vector<SceneModule*> order;
    order.swap(_moduleOrder);
    // _moduleSlots is in registration order, so each module is looked up by address.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        for (auto& slot : _moduleSlots)
            if (slot.get() == *it)
                slot.reset();
    _moduleSlots.clear();
}

}  // namespace platform
