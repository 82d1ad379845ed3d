/*
 * Issues ids and life tokens to objects, owns the loose ones and routes destruction. Destroy marks
 * the object and queues it with the current engine, or destroys it at once when there is none.
 * DestroyImmediate sends scene objects and components to Lifecycle and the rest to the registry.
 */
#include "platform/core/Object.h"

#include <atomic>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/SceneObject.h"

namespace platform {
namespace {
int NextInstanceId() {
    static int next = 0;
    return ++next;
}
std::unordered_map<const Object*, std::unique_ptr<Object>>& Loose() {
    // Never deleted, so the registry can still be used while other statics are torn down at exit.
    static auto* map = new std::unordered_map<const Object*, std::unique_ptr<Object>>();
    return *map;
}
}  // namespace

class ObjectDestroyer {
public:
    static void MarkRequested(Object& o) { o._destroyRequested = true; }
};

Object::Object() : _instanceId(NextInstanceId()), _life(std::make_shared<detail::LifeToken>()) {
    _life->object = this;
}

Object::~Object() {
    // Refs share the token and may outlive the object; nulling it makes them read as empty. This
    // base destructor runs last, so a Ref still resolves while derived destructors run.
    _life->object = nullptr;
}

namespace detail {
void ReportEmptyRef(const char* typeName) {
    Log::Error(Str("[Core] use of an empty reference (", typeName, "): the object is missing or destroyed"));
}
}  // namespace detail

void Destroy(Object* object) {
    if (!object || object->isDestroyRequested())
        return;
    ObjectDestroyer::MarkRequested(*object);
    if (Engine* e = Engine::current()) {
        e->QueueDestroy(*object);
    } else {
        DestroyImmediate(object);
    }
}
void Destroy(Object& object) {
    Destroy(&object);
}

void DestroyImmediate(Object* object) {
    if (!object)
        return;
    if (auto* so = dynamic_cast<SceneObject*>(object)) {
        Lifecycle::DestroyObjectNow(*so);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        Lifecycle::DestroyComponentNow(*c);
    } else if (!ObjectRegistry::Release(object)) {
        Log::Error(Str("[Core] DestroyImmediate: '", object->name(),
                       "' is an asset of the resource store and is not destroyed"));
    }
}
void DestroyImmediate(Object& object) {
    DestroyImmediate(&object);
}

void ObjectRegistry::Adopt(std::unique_ptr<Object> object) {
    const Object* key = object.get();
    Loose()[key] = std::move(object);
}

bool ObjectRegistry::Release(Object* object) {
    auto it = Loose().find(object);
    if (it == Loose().end())
        return false;
    // The entry leaves the map before the object dies, so a destructor that calls back into the
    // registry finds a consistent map without it.
    std::unique_ptr<Object> owned = std::move(it->second);
    Loose().erase(it);
    owned.reset();
    return true;
}

bool ObjectRegistry::Owns(const Object* object) {
    return Loose().count(object) != 0;
}

void ObjectRegistry::Clear() {
    // As in Release, destructors run only after the registry has let go of the objects.
    auto old = std::move(Loose());
    Loose().clear();
    old.clear();
}

std::size_t ObjectRegistry::count() {
    return Loose().size();
}

}  // namespace platform
