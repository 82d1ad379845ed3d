/*
 * Drives components through their callbacks and frees them and their objects. Attaching,
 * committing, enabling and activation go through Awaken and then Enable; switching off and
 * destruction go through Disable. Flags on the component (_awake, _enableCalled, _destroyed) make
 * a repeated step a no-op, so nested calls from callbacks do not run a step twice. Destruction
 * marks the objects first, runs the callbacks next and releases the memory last.
 */
#include "platform/core/Lifecycle.h"

#include <deque>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

// Callbacks may create, activate or destroy other objects, so every loop here walks a snapshot
// of Refs and re-checks each entry before calling it.

namespace platform {
namespace {
// Refills the caller's vector, so a reused one keeps its capacity.
void SnapshotComponents(const SceneObject& o, std::vector<Ref<Component>>& out) {
    out.clear();
    out.reserve(o.components().size());
    for (auto& c : o.components())
        out.emplace_back(c.get());
}

std::vector<Ref<Component>> SnapshotComponents(const SceneObject& o) {
    std::vector<Ref<Component>> out;
    SnapshotComponents(o, out);
    return out;
}

// The lists of RefreshActivity, one pair per nesting depth (an OnEnable may switch other objects
// on or off, which runs RefreshActivity again while the outer call walks its lists). They keep
// their capacity, so switching an effect on or off in a physics step allocates nothing once each
// depth has seen its largest tree. A deque, so a deeper pair never moves the outer ones.
struct ActivityLists {
    std::vector<Ref<SceneObject>> changed;
    std::vector<Ref<Component>> components;
};
std::deque<ActivityLists> g_activityLists;
std::size_t g_activityDepth = 0;

class ActivityListsInUse {
public:
    ActivityListsInUse() {
        // Depth grows by one per nested call, so at most one pair is missing here.
        if (g_activityLists.size() <= g_activityDepth)
            g_activityLists.emplace_back();
        _lists = &g_activityLists[g_activityDepth++];
    }
    ~ActivityListsInUse() {
        _lists->changed.clear();
        _lists->components.clear();
        --g_activityDepth;
    }
    // A copy would lower g_activityDepth a second time and hand a pair still in use to the next
    // call.
    ActivityListsInUse(const ActivityListsInUse&) = delete;
    ActivityListsInUse& operator=(const ActivityListsInUse&) = delete;
    ActivityLists& operator*() const { return *_lists; }

private:
    ActivityLists* _lists;
};

void CollectChanged(SceneObject& o, bool parentActive, std::vector<Ref<SceneObject>>& changed);

// Does nothing for a component that is not a Behaviour, or when no engine is current.
void StopHostWork(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (Engine* e = Engine::current())
            e->StopBehaviourWork(*b);
    }
}
}  // namespace

void Lifecycle::Awaken(Component& c) {
    if (c._awake || c._destroyed)
        return;
    // Set before the callback, so an Awake that leads back here does not run twice. A disabled
    // component is awakened too; only Enable looks at _enabled.
    c._awake = true;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (Scene* s = c._owner->scene())
            s->RegisterBehaviour(*b);
    }
    c.Awake();
}

void Lifecycle::Enable(Component& c) {
    SceneObject* o = c._owner;
    if (c._enableCalled || !c._awake || !c._enabled || c._destroyed || !o || !o->_live ||
        !o->_activeInHierarchy)
        return;
    // Set before OnEnable runs: if the callback switches its own component off, Disable finds the
    // flag and pairs it with an OnDisable.
    c._enableCalled = true;
    c.OnEnable();
}

// SetEnabled passes false, so routines outlive a disabled component; deactivation and destruction
// pass true. The first stop comes before the _enableCalled check, because a component that never
// had OnEnable may still have work running.
void Lifecycle::Disable(Component& c, bool stopRoutines) {
    if (stopRoutines)
        StopHostWork(c);
    if (!c._enableCalled)
        return;
    c._enableCalled = false;
    c.OnDisable();
    if (stopRoutines)
        StopHostWork(c);  // anything the callback itself started
}

void Lifecycle::Attached(Component& c) {
    SceneObject* o = c._owner;
    if (!o || !o->_live || !o->_activeInHierarchy)
        return;
    Awaken(c);
    Enable(c);
}

void Lifecycle::Commit(const std::vector<SceneObject*>& objects) {
    std::vector<Ref<SceneObject>> refs;
    refs.reserve(objects.size());
    for (SceneObject* o : objects) {
        // The whole batch gets its live flag before the first callback, so an Awake that reaches a
        // later object of the list finds it live already.
        o->_live = o->scene() && o->scene()->isLive();
        refs.emplace_back(o);
    }
    for (auto& ref : refs) {
        // Objects inactive at this point are left unawakened; RefreshActivity awakens them when
        // they become active.
        if (!ref || !ref->_activeInHierarchy)
            continue;
        for (auto& c : SnapshotComponents(*ref)) {
            if (!c || !ref || !ref->_activeInHierarchy)
                continue;
            Awaken(*c);
            Enable(*c);
        }
    }
}

void Lifecycle::SetEnabled(Component& c, bool enabled) {
    // Stored even when the owner is inactive or not live: Enable reads it later, when the object
    // is activated. OnEnabledChanged runs on each call, also when the value stays the same.
    c._enabled = enabled;
    c.OnEnabledChanged();
    SceneObject* o = c._owner;
    if (!o || !o->_live || !o->_activeInHierarchy)
        return;
    if (enabled) {
        Awaken(c);
        Enable(c);
    } else {
        Disable(c, false);
    }
}

namespace {
// Compares the activity each object should have with the stored one and writes nothing, so the
// list is complete before a flag moves. Parents come before their children. A child with
// activeSelf true under a parent that goes inactive gets now = false and is listed if it was
// active.
void CollectChanged(SceneObject& o, bool parentActive, std::vector<Ref<SceneObject>>& changed) {
    bool now = o.activeSelf() && parentActive;
    if (now != o.activeInHierarchy())
        changed.emplace_back(&o);
    for (auto& child : o.children())
        CollectChanged(*child, now, changed);
}
}  // namespace

void Lifecycle::RefreshActivity(SceneObject& object) {
    bool parentActive = object._parent ? object._parent->_activeInHierarchy : true;
    const ActivityListsInUse inUse;
    std::vector<Ref<SceneObject>>& changed = (*inUse).changed;
    std::vector<Ref<Component>>& components = (*inUse).components;
    CollectChanged(object, parentActive, changed);
    // All flags flip before the first callback, so callbacks see the final state of the whole
    // subtree. No Ref needs a check yet, as nothing has run since they were collected.
    for (auto& ref : changed)
        ref->_activeInHierarchy = !ref->_activeInHierarchy;
    for (auto& ref : changed) {
        if (!ref || !ref->_live)
            continue;
        bool active = ref->_activeInHierarchy;
        SnapshotComponents(*ref, components);
        for (auto& c : components) {
            // A callback may have switched this object back; the nested RefreshActivity then ran
            // the callbacks for that change, and going on here would apply the outdated state.
            if (!c || !ref || ref->_activeInHierarchy != active)
                continue;
            if (active) {
                Awaken(*c);
                Enable(*c);
            } else {
                Disable(*c, true);
            }
        }
    }
}

void Lifecycle::TearDown(SceneObject& root) {
    // Everything of the subtree is disabled first, then destroyed, parents before children.
    std::vector<Ref<SceneObject>> subtree;
    root.Visit(true, [&](SceneObject& o) {
        subtree.emplace_back(&o);
        return true;
    });
    // Runs parallel to subtree: comps[i] holds the components of subtree[i].
    std::vector<std::vector<Ref<Component>>> comps;
    comps.reserve(subtree.size());
    for (auto& o : subtree)
        comps.push_back(SnapshotComponents(*o));
    for (auto& list : comps)
        for (auto& c : list)
            if (c)
                Disable(*c, true);
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (auto& c : comps[i]) {
            if (!c || c->_destroyed)
                continue;
            // A component that never had Awake gets no OnDestroy. The callback may free the
            // component, hence the second check of c.
            if (c->_awake)
                c->OnDestroy();
            if (!c)
                continue;
            StopHostWork(*c);
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                if (Engine* e = Engine::current())
                    e->CancelInvokes(*b);
                if (subtree[i] && subtree[i]->scene())
                    subtree[i]->scene()->UnregisterBehaviour(*b);
            }
            c->_destroyed = true;
        }
    }
}

void Lifecycle::DestroyObjectNow(SceneObject& object) {
    if (object._destroyed)
        return;
    // Marks the whole subtree before callbacks run, so an OnDisable or OnDestroy that destroys one
    // of these objects again returns at once.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->_destroyed = true;
        for (auto& child : o->_children)
            stack.push_back(child.get());
    }
    // A callback may destroy an ancestor, which frees this object too; the Ref is then empty and
    // object must not be touched.
    Ref<SceneObject> self(&object);
    if (object._live)
        TearDown(object);
    if (!self)
        return;
    if (Scene* s = object.scene()) {
        std::unique_ptr<SceneObject> owned = s->Detach(object);
        owned.reset();
    }
}

void Lifecycle::DestroyComponentNow(Component& c) {
    if (c._destroyed)
        return;
    SceneObject* o = c._owner;
    if (!o)
        return;
    if (dynamic_cast<Transform*>(&c)) {
        Log::Error(
            Str("[Core] Destroy: the Transform of '", o->name(), "' cannot be removed; destroy the object"));
        return;
    }
    // Both callbacks below may destroy this component themselves, so it is checked again after
    // each one.
    Ref<Component> self(&c);
    Disable(c, true);
    if (!self || c._destroyed)
        return;
    if (c._awake && o->_live)
        c.OnDestroy();
    if (!self || c._destroyed)
        return;
    StopHostWork(c);
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (Engine* e = Engine::current())
            e->CancelInvokes(*b);
        if (Scene* s = o->scene())
            s->UnregisterBehaviour(*b);
    }
    c._destroyed = true;
    auto& list = o->_components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            // Ownership leaves the list before the component dies at the end of this block, so its
            // destructor runs when the list no longer holds it.
            std::unique_ptr<Component> owned = std::move(*it);
            list.erase(it);
            break;
        }
    }
}

void Lifecycle::DiscardObject(SceneObject& object) {
    // Flags just the top object, where DestroyObjectNow marks every descendant as well.
    object._destroyed = true;
    if (Scene* s = object.scene())
        s->Detach(object).reset();
}

}  // namespace platform
