#pragma once
// Base of every engine object: a process-unique instance id, a name, and a life token that
// non-owning Ref<T> handles watch, so that a reference to a destroyed object reads as empty.

#include <memory>
#include <string>

namespace platform {

class Object;

namespace detail {
struct LifeToken {
    Object* object = nullptr;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return _instanceId; }
    const std::string& name() const { return _name; }
    void name(std::string value) { _name = std::move(value); }
    // True once Destroy has been asked for (the object lives on until the end of the frame).
    bool isDestroyRequested() const { return _destroyRequested; }

    const std::shared_ptr<detail::LifeToken>& lifeToken() const { return _life; }

private:
    friend class ObjectDestroyer;
    int _instanceId;
    std::string _name;
    bool _destroyRequested = false;
    std::shared_ptr<detail::LifeToken> _life;
};

// Removes `object` at the end of the current frame: a scene object with its children and
// components, a component from its scene object, or a loose object (texture, material...) that
// was created with New<T>(). Asking twice is harmless.
void Destroy(Object* object);
void Destroy(Object& object);
// The same at once. Must not be called on the object whose callback is running.
void DestroyImmediate(Object* object);
void DestroyImmediate(Object& object);

}  // namespace platform
