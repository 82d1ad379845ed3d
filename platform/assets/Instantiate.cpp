/*
 * Copies a scene object together with its subtree. CloneTree walks the original parent first,
 * creating objects and bare components and recording originals and their copies in a CloneContext;
 * the component pairs wait in a pending list until the tree is complete, and only then are their
 * registered fields copied through that context. Instantiate also renames the root and commits the
 * new objects to the lifecycle, while CloneForLoad leaves both to its caller. FindCloneOf needs no
 * map: it finds a component's counterpart in a clone by position.
 */
#include <algorithm>

#include "platform/assets/ObjectFileReader.h"
#include "platform/assets/Resources.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

// Cloning goes through the field registry: a clone gets exactly the serialized state of the
// original (run-time state stays behind), and references are remapped in a second pass once
// every cloned object exists.

namespace platform {
namespace {

struct Pending {
    const Component* src;
    Component* dst;
    const TypeInfo* info;
};

// Appends to `created` parent first, so the clone's root is the first object this call adds.
// Fields are left for later because a reference may lead to an object further along the walk that
// has no copy yet.
SceneObject& CloneTree(const SceneObject& src, Scene& scene, SceneObject* parent, CloneContext& ctx,
                       std::vector<SceneObject*>& created, std::vector<Pending>& pending) {
    SceneObject& dst = scene.CreateObject(src.name(), parent, false, src.transform().NewOfSameKind());
    created.push_back(&dst);
    dst.tag(src.tag());
    dst.layer(src.layer());
    dst.SetActive(src.activeSelf());
    Transform& t = dst.transform();
    t.localPosition(src.transform().localPosition());
    t.localRotation(src.transform().localRotation());
    t.localScale(src.transform().localScale());
    ctx.map[&src] = &dst;
    ctx.map[&src.transform()] = &t;
    // CreateObject has already supplied the transform, so copying it as a component would give the
    // clone a second one.
    for (auto& c : src.components()) {
        if (dynamic_cast<const Transform*>(c.get()))
            continue;
        const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*c)));
        if (!info || info->kind != TypeKind::Component) {
            Log::Error(Str("[Resources] Instantiate: component ", typeid(*c).name(), " of '", src.path(),
                           "' is not registered and is left out of the clone"));
            continue;
        }
        // The kind check above is what makes the static_cast valid. Ownership passes from `made`
        // through the raw pointer to `dst`.
        std::unique_ptr<Object> made = info->create();
        auto* comp = static_cast<Component*>(made.release());
        comp->name(dst.name());
        dst.AttachComponent(std::unique_ptr<Component>(comp));
        comp->enabled(c->enabled());
        ctx.map[c.get()] = comp;
        pending.push_back({c.get(), comp, info});
    }
    for (auto& child : src.children())
        CloneTree(*child, scene, &dst, ctx, created, pending);
    return dst;
}

// Builds the clone with callbacks held back, places it when a pose is given (so Awake already
// sees it), copies the fields with references remapped, then lets the clone go live.
Ref<SceneObject> CloneIntoScene(const SceneObject& original, Transform* parent, const Vector3* position,
                                const Quaternion* rotation) {
    Engine* engine = Engine::current();
    // A parent decides the scene. Without one the current engine's scene is used, and with no
    // engine either the call returns an empty Ref.
    Scene* scene = parent ? parent->sceneObject().scene() : (engine ? &engine->scene() : nullptr);
    if (!scene) {
        Log::Error(Str("[Resources] Instantiate('", original.name(), "'): there is no running scene"));
        return {};
    }
    CloneContext ctx;
    std::vector<SceneObject*> created;
    std::vector<Pending> pending;
    SceneObject& root =
        CloneTree(original, *scene, parent ? &parent->sceneObject() : nullptr, ctx, created, pending);
    root.name(original.name() + "(Clone)");
    // This must follow CloneTree, which gave the root the original's local pose, and come before
    // Commit.
    if (position && rotation)
        root.transform().SetPositionAndRotation(*position, *rotation);
    for (auto& p : pending)
        for (auto& f : p.info->fields)
            f.copy(p.info->cast(p.dst), p.info->cast(const_cast<Component*>(p.src)), ctx);
    Lifecycle::Commit(created);
    return Ref<SceneObject>(&root);
}

}  // namespace

// Unlike Instantiate, this keeps the original's name and does not commit, so the objects stay held
// back until the rest of the file is read. They are appended to the caller's list, which may
// already hold others.
SceneObject& CloneForLoad(const SceneObject& original, Scene& scene, SceneObject* parent,
                          std::vector<SceneObject*>& created) {
    CloneContext ctx;
    std::vector<Pending> pending;
    SceneObject& root = CloneTree(original, scene, parent, ctx, created, pending);
    for (auto& p : pending)
        for (auto& f : p.info->fields)
            f.copy(p.info->cast(p.dst), p.info->cast(const_cast<Component*>(p.src)), ctx);
    return root;
}

Ref<SceneObject> Instantiate(const SceneObject& original, Transform* parent) {
    return CloneIntoScene(original, parent, nullptr, nullptr);
}

Ref<SceneObject> Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                             Transform* parent) {
    return CloneIntoScene(original, parent, &position, &rotation);
}

// Records the child index at each level from the component's object up to `originalRoot`, then
// follows those indices down from `cloneRoot`. The result is null when the component lies outside
// the original tree or the clone has no child at a recorded index.
Component* FindCloneOf(const SceneObject& originalRoot, SceneObject& cloneRoot, const Component& original) {
    std::vector<int> indices;
    const SceneObject* o = &original.sceneObject();
    while (o && o != &originalRoot) {
        const SceneObject* p = o->parentObject();
        if (!p)
            return nullptr;
        auto& kids = p->children();
        auto it = std::find_if(kids.begin(), kids.end(), [&](auto& k) { return k.get() == o; });
        indices.push_back(static_cast<int>(it - kids.begin()));
        o = p;
    }
    if (o != &originalRoot)
        return nullptr;
    SceneObject* c = &cloneRoot;
    // The indices were gathered from the bottom up, so they are read backwards: child 0 of the
    // root's child 2 is stored as {0, 2} and walked as 2, then 0.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        if (*it >= static_cast<int>(c->children().size()))
            return nullptr;
        c = c->children()[static_cast<std::size_t>(*it)].get();
    }
    // Counts the components of the same exact type that come before the original. Counting per
    // type keeps the match right when CloneTree left out a component of some unregistered type.
    int nth = 0;
    for (auto& comp : original.sceneObject().components()) {
        if (comp.get() == &original)
            break;
        if (typeid(*comp) == typeid(original))
            ++nth;
    }
    // `nth` drops only on a type match. For the second of two equal types it starts at 1, the
    // first match lowers it to 0, and the second is returned.
    for (auto& comp : c->components())
        if (typeid(*comp) == typeid(original) && nth-- == 0)
            return comp.get();
    return nullptr;
}

}  // namespace platform
