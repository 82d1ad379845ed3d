#pragma once
// The engine's side of the component life cycle: when Awake, OnEnable, OnDisable and
// OnDestroy run, and destruction of objects and components. Not for game code.

#include <vector>

namespace platform {

class Component;
class SceneObject;

class Lifecycle {
public:
    // A component was attached to `owner`: awaken and enable it if the owner is live and active.
    static void Attached(Component& component);
    // Objects built with life-cycle callbacks held back become live; every component of them gets
    // Awake then OnEnable, in the order given (file order), before any Start.
    static void Commit(const std::vector<SceneObject*>& objects);
    static void SetEnabled(Component& component, bool enabled);
    // Recomputes activeInHierarchy below `object` and runs the OnEnable / OnDisable cascade.
    static void RefreshActivity(SceneObject& object);
    // Runs OnDisable / OnDestroy for the subtree, then frees it.
    static void DestroyObjectNow(SceneObject& object);
    static void DestroyComponentNow(Component& component);
    // Frees a subtree that never went live, without callbacks (a load that failed).
    static void DiscardObject(SceneObject& object);

private:
    static void Awaken(Component& c);
    static void Enable(Component& c);
    static void Disable(Component& c, bool stopRoutines);
    static void TearDown(SceneObject& object);
};

}  // namespace platform
