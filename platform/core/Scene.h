#pragma once
// A set of root scene objects. A live scene runs life-cycle callbacks and its modules; a
// non-live scene only holds objects (the resource store keeps its templates in one).

#include <memory>
#include <string>
#include <vector>

#include "platform/core/ModuleCatalog.h"
#include "platform/core/SceneModule.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace platform {

class Behaviour;

class Scene {
public:
    Scene(std::string name, bool live);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    bool isLive() const { return _live; }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return _roots; }

    // New active object under `parent` (a root when null). `live` false holds back life-cycle
    // callbacks until Lifecycle::Commit (used while a file is being loaded). `transform` decides
    // the object's kind of transform for good (a plain Transform when null).
    SceneObject& CreateObject(const std::string& name, SceneObject* parent = nullptr, bool live = true,
                              std::unique_ptr<Transform> transform = nullptr);
    // The same with a transform of type T (for example the UI's RectTransform).
    template <class T>
    SceneObject& CreateObjectWith(const std::string& name, SceneObject* parent = nullptr) {
        return CreateObject(name, parent, true, std::make_unique<T>());
    }
    // Destroys every object (callbacks run in a live scene).
    void Clear();

    template <class T>
    Ref<T> FindObjectOfType(bool includeInactive = false) const {
        for (auto& r : _roots)
            if (auto c = r->GetComponentInChildren<T>(includeInactive))
                return c;
        return {};
    }
    template <class T>
    std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<Ref<T>> out;
        for (auto& r : _roots) {
            auto part = r->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    // A root by name, or a path "Root/Child/...".
    SceneObject* Find(const std::string& path) const;

    // The scene's instance of module type T (see ModuleCatalog), or null: a scene that is not
    // live has no modules, and neither has a program that does not link T.
    template <class T>
    T* GetModule() const {
        const int slot = ModuleCatalog::SlotOf<T>();
        if (slot < 0 || static_cast<std::size_t>(slot) >= _moduleSlots.size())
            return nullptr;
        return static_cast<T*>(_moduleSlots[static_cast<std::size_t>(slot)].get());
    }
    // Modules in phase order; fixed from CreateModules to DestroyModules.
    const std::vector<SceneModule*>& modules() const { return _moduleOrder; }
    // Internal to the engine: made once before any object of the scene, destroyed after the
    // last one.
    void CreateModules();
    void DestroyModules();

    // Behaviours in creation order; slots of destroyed ones are null until compacted.
    const std::vector<Behaviour*>& behaviours() const { return _behaviours; }
    // Behaviours that have not had their Start yet, in creation order (the frame loop's list).
    std::vector<Ref<Behaviour>>& unstarted() { return _unstarted; }
    void CompactBehaviours();

    // Internal (Transform, life cycle, destruction).
    void Reparent(SceneObject& object, SceneObject* newParent);
    void MoveSibling(SceneObject& object, int index);
    void RegisterBehaviour(Behaviour& behaviour);
    void UnregisterBehaviour(Behaviour& behaviour);
    std::unique_ptr<SceneObject> Detach(SceneObject& object);

private:
    std::string _name;
    bool _live;
    std::vector<std::unique_ptr<SceneObject>> _roots;
    std::vector<Behaviour*> _behaviours;
    std::vector<Ref<Behaviour>> _unstarted;
    bool _behavioursDirty = false;
    std::vector<std::unique_ptr<SceneModule>> _moduleSlots;  // by catalog slot
    std::vector<SceneModule*> _moduleOrder;
};

}  // namespace platform
