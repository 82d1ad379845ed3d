#pragma once
// The per-type registry of serialized fields. Every class that appears in a template, scene
// or data-asset file registers once, by name, with the fields that a file may set:
//
//   // in the class:   static void RegisterFields(platform::TypeBuilder<UvScroller>& t);
//   void UvScroller::RegisterFields(platform::TypeBuilder<UvScroller>& t) {
//       t.Field("_material", &UvScroller::_material).Field("_speedX", &UvScroller::_speedX);
//   }
//   // once, in the module's type list:   TypeRegistry::RegisterComponent<UvScroller>("UvScroller");
//
// A field is described here without any file format: a ValueType says what kind of value it
// holds and how to write one, and the file reader (FieldReader.cpp) turns text into values.
//
// A value type that files write in a shape of its own (a key list as rows of numbers, say)
// specialises UsesValueCodec beside its declaration and registers its reader from a .cpp with
// FieldReader::AddCodec. An asset with rules across fields gives them to TypeBuilder::Validate.

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {

// Original → clone, for the objects and components of an instantiated subtree.
class CloneContext {
public:
    std::unordered_map<const Object*, Object*> map;
    template <class T>
    Ref<T> Remap(const Ref<T>& r) const {
        T* p = r.get();
        if (!p)
            return r;
        auto it = map.find(static_cast<const Object*>(p));
        if (it == map.end())
            return r;  // outside the subtree (or an asset): kept as it is
        return Ref<T>(dynamic_cast<T*>(it->second));
    }
};

enum class ValueKind {
    Bool,
    Integer,
    Real,
    String,
    Vector2,
    Vector3,
    Vector4,
    Rect,
    Color,     // [r, g, b] or [r, g, b, a] in 0..1
    Rotation,  // a Quaternion, written as Euler degrees [x, y, z]
    Enum,
    Group,  // a registered plain type: a nested group of fields
    List,
    ObjectRef,
    ComponentRef,
    AssetRef,
    Custom,  // read by the codec registered for `type`, copied by assignment
};

// Specialise to std::true_type for a value type that is read by a codec of its own, in the
// header that declares the type, so that every field of it sees the specialisation.
template <class M>
struct UsesValueCodec : std::false_type {};

// One C++ value type as a file reader sees it: what kind of value, and how to write one through
// a void pointer to it. One instance per type (ValueTypeOf<M>()), alive for the whole program.
struct ValueType {
    ValueKind kind = ValueKind::Bool;
    // Enums and groups: the type itself. References: the referenced type.
    std::type_index type = typeid(void);
    // Integer: the accepted range. Real: the largest magnitude.
    long long minInteger = 0;
    unsigned long long maxInteger = 0;
    double maxReal = 0;
    // List: the element type.
    const ValueType* element = nullptr;

    // A default value of the type, for properties that are read before they are set.
    void* (*create)() = nullptr;
    void (*destroy)(void* value) = nullptr;
    // Integer and Enum; called only with values inside the range.
    void (*setSigned)(void* value, long long v) = nullptr;
    void (*setUnsigned)(void* value, unsigned long long v) = nullptr;
    void (*setReal)(void* value, double v) = nullptr;
    // List: element pointers stay valid until the next resize.
    void (*resize)(void* list, std::size_t count) = nullptr;
    void* (*at)(void* list, std::size_t index) = nullptr;
    // References: points the ref at `target`; false (ref emptied) when it is not of the type.
    bool (*assign)(void* ref, Object* target) = nullptr;
    // ComponentRef: the first component of the referenced type on `object`, or null.
    Component* (*findOn)(const SceneObject& object) = nullptr;
};

template <class M>
const ValueType& ValueTypeOf();

// A serialized field of a registered type. A member field has `address`; a property (set through
// its setter) has `set` instead, which takes a pointer to a value of `type`.
struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    std::function<void*(void* object)> address;
    std::function<void(void* object, const void* value)> set;
    std::function<void(void* dst, const void* src, const CloneContext& ctx)> copy;
};

enum class TypeKind { Component, Asset, Plain };

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    TypeKind kind = TypeKind::Plain;
    std::function<std::unique_ptr<Object>()> create;  // components and assets
    std::function<void*(Object*)> cast;               // Object* → pointer to the registered type
    std::vector<FieldInfo> fields;
    // Data assets: the rules across fields, run once after every field and reference of the
    // file is in. On false it names the failing field (a path like "tracks[1].bone") and why.
    std::function<bool(Object& asset, std::string& field, std::string& why)> validate;
    const FieldInfo* FindField(const std::string& fieldName) const;
};

// The names of a registered enum. A flag set (an enum with its own operator|) takes any
// combination of its values; any other enum takes exactly one of them.
struct EnumInfo {
    std::vector<std::pair<std::string, long long>> values;  // in registration order
    bool flags = false;
    long long mask = 0;  // flag sets: every registered bit
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    // A serialized member (of T or of a base of T).
    template <class M, class C>
    TypeBuilder& Field(const std::string& name, M C::*member);
    // A value set through accessors, for engine components whose setters have effects.
    template <class M, class C>
    TypeBuilder& Property(const std::string& name, M (C::*getter)() const, void (C::*setter)(M));
    // Takes over the fields that base B registers in B::RegisterFields (not its Validate).
    template <class B>
    TypeBuilder& Inherit();
    // Data assets only: see TypeInfo::validate. Takes a member such as &Clip::CheckLoaded.
    TypeBuilder& Validate(std::function<bool(T& asset, std::string& field, std::string& why)> check);

private:
    TypeInfo& _info;
};

class TypeRegistry {
public:
    template <class T>
    static void RegisterComponent(const std::string& typeName);
    // A data asset (loaded from a JSON file { "type": name, "fields": {...} }).
    template <class T>
    static void RegisterAsset(const std::string& typeName);
    // A nested plain group of values inside a field.
    template <class T>
    static void RegisterPlain(const std::string& typeName);
    template <class E>
    static void RegisterEnum(std::vector<std::pair<std::string, E>> names);

    static const TypeInfo* Find(const std::string& typeName);
    static const TypeInfo* Find(std::type_index type);
    static const EnumInfo* FindEnum(std::type_index type);

    static TypeInfo& Add(TypeInfo info);
    static void AddEnum(std::type_index type, EnumInfo info);

private:
    template <class T>
    static void Fill(TypeInfo& info);
};

// ---- value types --------------------------------------------------------------------------

namespace detail {
void CopyGroup(void* dst, const void* src, std::type_index type, const CloneContext& ctx);

template <class T>
struct RefTarget {
    using type = void;
};
template <class T>
struct RefTarget<Ref<T>> {
    using type = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class E, class = void>
struct IsFlagSet : std::false_type {};
template <class E>
struct IsFlagSet<E, std::enable_if_t<std::is_same_v<decltype(std::declval<E>() | std::declval<E>()), E>>>
    : std::true_type {};

// A registered plain type: anything that is not one of the value kinds above it.
template <class M>
inline constexpr bool IsGroup =
    !UsesValueCodec<M>::value && !std::is_arithmetic_v<M> && !std::is_enum_v<M> &&
    !std::is_same_v<M, std::string> && !std::is_same_v<M, Vector2> && !std::is_same_v<M, Vector3> &&
    !std::is_same_v<M, Vector4> && !std::is_same_v<M, Rect> && !std::is_same_v<M, Color> &&
    !std::is_same_v<M, Quaternion> && !IsVector<M>::value && std::is_void_v<typename RefTarget<M>::type>;

template <class M>
ValueType MakeValueType() {
    ValueType t;
    t.type = typeid(M);
    t.create = []() -> void* { return new M(); };
    t.destroy = [](void* p) { delete static_cast<M*>(p); };
    if constexpr (UsesValueCodec<M>::value) {
        t.kind = ValueKind::Custom;
    } else if constexpr (std::is_same_v<M, bool>) {
        t.kind = ValueKind::Bool;
    } else if constexpr (std::is_integral_v<M>) {
        t.kind = ValueKind::Integer;
        t.minInteger = static_cast<long long>(std::numeric_limits<M>::min());
        t.maxInteger = static_cast<unsigned long long>(std::numeric_limits<M>::max());
        t.setSigned = [](void* p, long long v) { *static_cast<M*>(p) = static_cast<M>(v); };
        t.setUnsigned = [](void* p, unsigned long long v) { *static_cast<M*>(p) = static_cast<M>(v); };
    } else if constexpr (std::is_floating_point_v<M>) {
        t.kind = ValueKind::Real;
        t.maxReal = static_cast<double>(std::numeric_limits<M>::max());
        t.setReal = [](void* p, double v) { *static_cast<M*>(p) = static_cast<M>(v); };
    } else if constexpr (std::is_enum_v<M>) {
        t.kind = ValueKind::Enum;
        t.setSigned = [](void* p, long long v) { *static_cast<M*>(p) = static_cast<M>(v); };
    } else if constexpr (std::is_same_v<M, std::string>) {
        t.kind = ValueKind::String;
    } else if constexpr (std::is_same_v<M, Vector2>) {
        t.kind = ValueKind::Vector2;
    } else if constexpr (std::is_same_v<M, Vector3>) {
        t.kind = ValueKind::Vector3;
    } else if constexpr (std::is_same_v<M, Vector4>) {
        t.kind = ValueKind::Vector4;
    } else if constexpr (std::is_same_v<M, Rect>) {
        t.kind = ValueKind::Rect;
    } else if constexpr (std::is_same_v<M, Color>) {
        t.kind = ValueKind::Color;
    } else if constexpr (std::is_same_v<M, Quaternion>) {
        t.kind = ValueKind::Rotation;
    } else if constexpr (IsVector<M>::value) {
        using E = typename M::value_type;
        static_assert(!std::is_same_v<E, bool>, "a list of booleans has no addressable elements");
        t.kind = ValueKind::List;
        t.element = &ValueTypeOf<E>();
        t.resize = [](void* p, std::size_t n) {
            static_cast<M*>(p)->clear();
            static_cast<M*>(p)->resize(n);
        };
        t.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<M*>(p))[i]; };
    } else if constexpr (!std::is_void_v<typename RefTarget<M>::type>) {
        using T = typename RefTarget<M>::type;
        t.type = typeid(T);
        if constexpr (std::is_same_v<T, SceneObject>) {
            t.kind = ValueKind::ObjectRef;
        } else if constexpr (std::is_base_of_v<Component, T>) {
            t.kind = ValueKind::ComponentRef;
            t.findOn = [](const SceneObject& o) -> Component* { return o.GetComponent<T>().get(); };
        } else {
            t.kind = ValueKind::AssetRef;
        }
        t.assign = [](void* p, Object* target) {
            T* typed = dynamic_cast<T*>(target);
            *static_cast<Ref<T>*>(p) = Ref<T>(typed);
            return typed != nullptr || target == nullptr;
        };
    } else {
        t.kind = ValueKind::Group;
    }
    return t;
}

template <class M>
void CopyValue(M& dst, const M& src, const CloneContext& ctx) {
    if constexpr (UsesValueCodec<M>::value) {
        dst = src;
    } else if constexpr (IsVector<M>::value) {
        dst.clear();
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i)
            CopyValue(dst[i], src[i], ctx);
    } else if constexpr (!std::is_void_v<typename RefTarget<M>::type>) {
        dst = ctx.Remap(src);
    } else if constexpr (IsGroup<M>) {
        CopyGroup(&dst, &src, typeid(M), ctx);
    } else {
        dst = src;
    }
}
}  // namespace detail

template <class M>
const ValueType& ValueTypeOf() {
    static const ValueType type = detail::MakeValueType<M>();
    return type;
}

// ---- builder and registry templates -------------------------------------------------------

template <class T>
template <class M, class C>
TypeBuilder<T>& TypeBuilder<T>::Field(const std::string& name, M C::*member) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>,
                  "the member must belong to T or a base of T");
    FieldInfo f;
    f.name = name;
    f.type = &ValueTypeOf<M>();
    f.address = [member](void* o) -> void* { return &(static_cast<C*>(static_cast<T*>(o))->*member); };
    f.copy = [member](void* d, const void* s, const CloneContext& ctx) {
        detail::CopyValue(static_cast<C*>(static_cast<T*>(d))->*member,
                          static_cast<const C*>(static_cast<const T*>(s))->*member, ctx);
    };
    _info.fields.push_back(std::move(f));
    return *this;
}

template <class T>
template <class M, class C>
TypeBuilder<T>& TypeBuilder<T>::Property(const std::string& name, M (C::*getter)() const,
                                         void (C::*setter)(M)) {
    using V = std::decay_t<M>;
    FieldInfo f;
    f.name = name;
    f.type = &ValueTypeOf<V>();
    f.set = [setter](void* o, const void* value) {
        (static_cast<C*>(static_cast<T*>(o))->*setter)(*static_cast<const V*>(value));
    };
    f.copy = [getter, setter](void* d, const void* s, const CloneContext& ctx) {
        V value{};
        detail::CopyValue(value, (static_cast<const C*>(static_cast<const T*>(s))->*getter)(), ctx);
        (static_cast<C*>(static_cast<T*>(d))->*setter)(value);
    };
    _info.fields.push_back(std::move(f));
    return *this;
}

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Inherit() {
    static_assert(std::is_base_of_v<B, T>);
    TypeInfo base;
    TypeBuilder<B> builder(base);
    B::RegisterFields(builder);
    for (auto& bf : base.fields) {
        FieldInfo f;
        f.name = bf.name;
        f.type = bf.type;
        if (bf.address)
            f.address = [address = bf.address](void* o) {
                return address(static_cast<B*>(static_cast<T*>(o)));
            };
        if (bf.set)
            f.set = [set = bf.set](void* o, const void* v) { set(static_cast<B*>(static_cast<T*>(o)), v); };
        f.copy = [copy = bf.copy](void* d, const void* s, const CloneContext& ctx) {
            copy(static_cast<B*>(static_cast<T*>(d)), static_cast<const B*>(static_cast<const T*>(s)), ctx);
        };
        _info.fields.push_back(std::move(f));
    }
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::Validate(std::function<bool(T&, std::string&, std::string&)> check) {
    static_assert(std::is_base_of_v<Object, T>, "only data assets are checked after loading");
    _info.validate = [check = std::move(check)](Object& o, std::string& field, std::string& why) {
        return check(static_cast<T&>(o), field, why);
    };
    return *this;
}

namespace detail {
template <class T, class = void>
struct HasRegisterFields : std::false_type {};
template <class T>
struct HasRegisterFields<T, std::void_t<decltype(T::RegisterFields(std::declval<TypeBuilder<T>&>()))>>
    : std::true_type {};
}  // namespace detail

template <class T>
void TypeRegistry::Fill(TypeInfo& info) {
    info.type = typeid(T);
    if constexpr (detail::HasRegisterFields<T>::value) {
        TypeBuilder<T> builder(info);
        T::RegisterFields(builder);
    }
}

template <class T>
void TypeRegistry::RegisterComponent(const std::string& typeName) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo info;
    info.name = typeName;
    info.kind = TypeKind::Component;
    info.create = [] { return std::unique_ptr<Object>(new T()); };
    info.cast = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    Fill<T>(info);
    Add(std::move(info));
}

template <class T>
void TypeRegistry::RegisterAsset(const std::string& typeName) {
    static_assert(std::is_base_of_v<Object, T>);
    TypeInfo info;
    info.name = typeName;
    info.kind = TypeKind::Asset;
    info.create = [] { return std::unique_ptr<Object>(new T()); };
    info.cast = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    Fill<T>(info);
    Add(std::move(info));
}

template <class T>
void TypeRegistry::RegisterPlain(const std::string& typeName) {
    TypeInfo info;
    info.name = typeName;
    info.kind = TypeKind::Plain;
    Fill<T>(info);
    Add(std::move(info));
}

template <class E>
void TypeRegistry::RegisterEnum(std::vector<std::pair<std::string, E>> names) {
    static_assert(std::is_enum_v<E>);
    EnumInfo info;
    info.flags = detail::IsFlagSet<E>::value;
    for (auto& [n, v] : names) {
        info.values.emplace_back(n, static_cast<long long>(v));
        info.mask |= static_cast<long long>(v);
    }
    AddEnum(typeid(E), std::move(info));
}

}  // namespace platform
