#pragma once
// Non-owning handle to an engine object. It reads as empty once the object is destroyed,
// so "if it still exists" is `if (ref)`. Using an empty ref through -> logs an error and
// lands on a fresh detached stand-in object, valid until the end of the frame, instead of
// undefined behaviour (concrete types only: an abstract type has no stand-in and yields null).

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Object.h"

namespace platform {

namespace detail {
void ReportEmptyRef(const char* typeName);
// Keeps a stand-in alive until the end of the current frame (or of the engine) and returns it.
Object* KeepStandIn(std::unique_ptr<Object> standIn);
// Frees every stand-in handed out so far (the frame loop, at the end of each frame).
void ReleaseStandIns();

// A fresh, detached object for one use of an empty Ref: what is written through it is never
// seen through another empty Ref, and it stays valid until the frame ends.
template <class T>
T* StandIn() {
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        KeepStandIn(std::move(owned));
        return raw;
    } else {
        return nullptr;
    }
}
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _ptr(object) {
        if (object)
            _life = static_cast<const Object*>(object)->lifeToken();
    }
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _life(other.lifeToken()), _ptr(other.get()) {}

    T* get() const { return _life && _life->object ? _ptr : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        if (p)
            return p;
        detail::ReportEmptyRef(typeid(T).name());
        // Abstract types have no stand-in: for them the error line is all the protection
        // there is, so check such refs before use.
        return detail::StandIn<T>();
    }
    T& operator*() const { return *operator->(); }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    void Reset() {
        _life.reset();
        _ptr = nullptr;
    }
    const std::shared_ptr<detail::LifeToken>& lifeToken() const { return _life; }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return static_cast<const Object*>(a.get()) == static_cast<const Object*>(b.get());
    }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<detail::LifeToken> _life;
    T* _ptr = nullptr;
};

template <class T>
Ref<T> MakeRef(T* object) {
    return Ref<T>(object);
}

}  // namespace platform
