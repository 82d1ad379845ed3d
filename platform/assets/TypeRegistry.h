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
// Include this header only from .cpp files: it brings in the JSON library.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {

using Json = nlohmann::json;

// State of one file being read: where we are (for error messages) and the local ids.
class LoadContext {
public:
    std::string file;
    std::string objectPath;
    std::string field;

    // Records the first failure as "<file>: <object path>: field '<field>': <why>" and returns
    // false, so readers can `return ctx.Fail(...)`.
    bool Fail(const std::string& why);
    bool failed() const { return !_error.empty(); }
    const std::string& error() const { return _error; }

    std::unordered_map<std::string, SceneObject*> ids;
    // Reference fixups run once every object of the file exists.
    void Defer(std::function<bool(LoadContext&)> fixup);
    bool RunFixups();

private:
    std::string _error;
    struct Fixup {
        std::string objectPath;
        std::string field;
        std::function<bool(LoadContext&)> fn;
    };
    std::vector<Fixup> _fixups;
};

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

struct FieldInfo {
    std::string name;
    std::function<bool(void* object, const Json& value, LoadContext& ctx)> read;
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
    const FieldInfo* FindField(const std::string& fieldName) const;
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
    // Takes over the fields that base B registers in B::RegisterFields.
    template <class B>
    TypeBuilder& Inherit();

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
    // Name of an enum value, for messages; empty when unknown.
    static const std::unordered_map<std::string, int>* EnumNames(std::type_index type);

    static TypeInfo& Add(TypeInfo info);

private:
    template <class T>
    static void Fill(TypeInfo& info);
};

// ---- field codecs -------------------------------------------------------------------------

namespace detail {
bool ReadPlain(void* object, std::type_index type, const Json& value, LoadContext& ctx);
void CopyPlain(void* dst, const void* src, std::type_index type, const CloneContext& ctx);
bool ReadEnum(int& out, std::type_index type, const Json& value, LoadContext& ctx);
bool ReadFloats(float* out, int count, const Json& value, LoadContext& ctx, const char* what);
std::string KindOf(const Json& value);
// Resolves a scene-object reference of the file; errors name the id.
SceneObject* ResolveLocal(const Json& value, LoadContext& ctx);
// { "asset": path } to a template or asset of the store.
Ref<SceneObject> LoadTemplateRef(const std::string& path, LoadContext& ctx);
Ref<Object> LoadAssetRef(const std::string& path, std::type_index type, LoadContext& ctx);
Component* FindComponentByTypeName(SceneObject& object, const std::string& typeName);
void RegisterEnumNames(std::type_index type, std::unordered_map<std::string, int> names);

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
}  // namespace detail

template <class M, class Enable = void>
struct FieldCodec {
    // Plain registered groups and enums.
    static bool Read(M& out, const Json& v, LoadContext& ctx) {
        if constexpr (std::is_enum_v<M>) {
            int raw = 0;
            if (!detail::ReadEnum(raw, typeid(M), v, ctx))
                return false;
            out = static_cast<M>(raw);
            return true;
        } else {
            return detail::ReadPlain(&out, typeid(M), v, ctx);
        }
    }
    static void Copy(M& dst, const M& src, const CloneContext& ctx) {
        if constexpr (std::is_enum_v<M>) {
            dst = src;
        } else {
            detail::CopyPlain(&dst, &src, typeid(M), ctx);
        }
    }
};

template <>
struct FieldCodec<bool> {
    static bool Read(bool& out, const Json& v, LoadContext& ctx) {
        if (!v.is_boolean())
            return ctx.Fail("expected a boolean, got " + detail::KindOf(v));
        out = v.get<bool>();
        return true;
    }
    static void Copy(bool& d, const bool& s, const CloneContext&) { d = s; }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_arithmetic_v<M> && !std::is_same_v<M, bool>>> {
    static bool Read(M& out, const Json& v, LoadContext& ctx) {
        if (!v.is_number())
            return ctx.Fail("expected a number, got " + detail::KindOf(v));
        if constexpr (std::is_integral_v<M>) {
            if (!v.is_number_integer() &&
                v.get<double>() != static_cast<double>(static_cast<long long>(v.get<double>())))
                return ctx.Fail("expected a whole number, got " + v.dump());
            out = static_cast<M>(v.get<long long>());
        } else {
            out = static_cast<M>(v.get<double>());
        }
        return true;
    }
    static void Copy(M& d, const M& s, const CloneContext&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(std::string& out, const Json& v, LoadContext& ctx) {
        if (!v.is_string())
            return ctx.Fail("expected a string, got " + detail::KindOf(v));
        out = v.get<std::string>();
        return true;
    }
    static void Copy(std::string& d, const std::string& s, const CloneContext&) { d = s; }
};

template <>
struct FieldCodec<Vector2> {
    static bool Read(Vector2& o, const Json& v, LoadContext& c) {
        return detail::ReadFloats(&o.x, 2, v, c, "a 2-vector [x, y]");
    }
    static void Copy(Vector2& d, const Vector2& s, const CloneContext&) { d = s; }
};
template <>
struct FieldCodec<Vector3> {
    static bool Read(Vector3& o, const Json& v, LoadContext& c) {
        return detail::ReadFloats(&o.x, 3, v, c, "a 3-vector [x, y, z]");
    }
    static void Copy(Vector3& d, const Vector3& s, const CloneContext&) { d = s; }
};
template <>
struct FieldCodec<Vector4> {
    static bool Read(Vector4& o, const Json& v, LoadContext& c) {
        return detail::ReadFloats(&o.x, 4, v, c, "a 4-vector [x, y, z, w]");
    }
    static void Copy(Vector4& d, const Vector4& s, const CloneContext&) { d = s; }
};
template <>
struct FieldCodec<Rect> {
    static bool Read(Rect& o, const Json& v, LoadContext& c) {
        return detail::ReadFloats(&o.x, 4, v, c, "a rect [x, y, width, height]");
    }
    static void Copy(Rect& d, const Rect& s, const CloneContext&) { d = s; }
};
// Colours are [r, g, b] or [r, g, b, a] in 0..1.
template <>
struct FieldCodec<Color> {
    static bool Read(Color& o, const Json& v, LoadContext& c);
    static void Copy(Color& d, const Color& s, const CloneContext&) { d = s; }
};
// Rotations are Euler degrees [x, y, z] (z, then x, then y).
template <>
struct FieldCodec<Quaternion> {
    static bool Read(Quaternion& o, const Json& v, LoadContext& c);
    static void Copy(Quaternion& d, const Quaternion& s, const CloneContext&) { d = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(std::vector<T>& out, const Json& v, LoadContext& ctx) {
        if (!v.is_array())
            return ctx.Fail("expected a list, got " + detail::KindOf(v));
        out.clear();
        out.resize(v.size());
        std::string base = ctx.field;
        for (std::size_t i = 0; i < v.size(); ++i) {
            ctx.field = base + "[" + std::to_string(i) + "]";
            if (!FieldCodec<T>::Read(out[i], v[i], ctx))
                return false;
        }
        ctx.field = base;
        return true;
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, const CloneContext& ctx) {
        d.clear();
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i)
            FieldCodec<T>::Copy(d[i], s[i], ctx);
    }
};

// { "ref": "id" } or { "ref": "id", "component": "Type" } inside the file;
// { "asset": "Path" } for a template (its root) or an asset of the store; null for none.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(Ref<T>& out, const Json& v, LoadContext& ctx) {
        out = Ref<T>();
        if (v.is_null())
            return true;
        if (!v.is_object() || (!v.contains("ref") && !v.contains("asset")))
            return ctx.Fail("expected a reference {\"ref\": id} or {\"asset\": path}, got " +
                            detail::KindOf(v));
        if (v.contains("asset")) {
            if (!v["asset"].is_string())
                return ctx.Fail("asset path must be a string");
            std::string path = v["asset"].get<std::string>();
            if constexpr (std::is_base_of_v<Component, T> || std::is_same_v<T, SceneObject>) {
                Ref<SceneObject> root = detail::LoadTemplateRef(path, ctx);
                if (!root)
                    return false;
                if constexpr (std::is_same_v<T, SceneObject>) {
                    out = root;
                } else {
                    out = root->GetComponent<T>();
                    if (!out)
                        return ctx.Fail("template '" + path +
                                        "' has no component of the field's type on its root");
                }
            } else {
                Ref<Object> asset = detail::LoadAssetRef(path, typeid(T), ctx);
                if (!asset)
                    return false;
                out = asset.template As<T>();
                if (!out)
                    return ctx.Fail("asset '" + path + "' is not of the field's type");
            }
            return true;
        }
        if constexpr (std::is_base_of_v<Component, T> || std::is_same_v<T, SceneObject>) {
            Json copy = v;
            Ref<T>* target = &out;
            ctx.Defer([copy, target](LoadContext& c) {
                SceneObject* obj = detail::ResolveLocal(copy, c);
                if (!obj)
                    return false;
                if constexpr (std::is_same_v<T, SceneObject>) {
                    *target = Ref<T>(obj);
                } else {
                    Component* comp = nullptr;
                    if (copy.contains("component")) {
                        if (!copy["component"].is_string())
                            return c.Fail("component type must be a string");
                        comp = detail::FindComponentByTypeName(*obj,
                                                               copy["component"].template get<std::string>());
                        if (!comp)
                            return c.Fail("object '" + copy["ref"].template get<std::string>() +
                                          "' has no component '" +
                                          copy["component"].template get<std::string>() + "'");
                        *target = Ref<T>(dynamic_cast<T*>(comp));
                        if (!*target)
                            return c.Fail("component '" + copy["component"].template get<std::string>() +
                                          "' is not of the field's type");
                    } else {
                        *target = obj->GetComponent<T>();
                        if (!*target)
                            return c.Fail("object '" + copy["ref"].template get<std::string>() +
                                          "' has no component of the field's type");
                    }
                }
                return true;
            });
            return true;
        } else {
            return ctx.Fail("a reference to an asset type needs {\"asset\": path}");
        }
    }
    static void Copy(Ref<T>& d, const Ref<T>& s, const CloneContext& ctx) { d = ctx.Remap(s); }
};

// ---- builder and registry templates -------------------------------------------------------

template <class T>
template <class M, class C>
TypeBuilder<T>& TypeBuilder<T>::Field(const std::string& name, M C::*member) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>,
                  "the member must belong to T or a base of T");
    _info.fields.push_back(
        FieldInfo{name,
                  [member](void* o, const Json& v, LoadContext& ctx) {
                      return FieldCodec<M>::Read(static_cast<C*>(static_cast<T*>(o))->*member, v, ctx);
                  },
                  [member](void* d, const void* s, const CloneContext& ctx) {
                      FieldCodec<M>::Copy(static_cast<C*>(static_cast<T*>(d))->*member,
                                          static_cast<const C*>(static_cast<const T*>(s))->*member, ctx);
                  }});
    return *this;
}

template <class T>
template <class M, class C>
TypeBuilder<T>& TypeBuilder<T>::Property(const std::string& name, M (C::*getter)() const,
                                         void (C::*setter)(M)) {
    using V = std::decay_t<M>;
    _info.fields.push_back(FieldInfo{
        name,
        [setter](void* o, const Json& v, LoadContext& ctx) {
            V value{};
            if (!FieldCodec<V>::Read(value, v, ctx))
                return false;
            (static_cast<C*>(static_cast<T*>(o))->*setter)(value);
            return true;
        },
        [getter, setter](void* d, const void* s, const CloneContext& ctx) {
            V value{};
            FieldCodec<V>::Copy(value, (static_cast<const C*>(static_cast<const T*>(s))->*getter)(), ctx);
            (static_cast<C*>(static_cast<T*>(d))->*setter)(value);
        }});
    return *this;
}

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Inherit() {
    static_assert(std::is_base_of_v<B, T>);
    TypeInfo base;
    TypeBuilder<B> builder(base);
    B::RegisterFields(builder);
    for (auto& f : base.fields) {
        auto read = f.read;
        auto copy = f.copy;
        _info.fields.push_back(FieldInfo{f.name,
                                         [read](void* o, const Json& v, LoadContext& ctx) {
                                             return read(static_cast<B*>(static_cast<T*>(o)), v, ctx);
                                         },
                                         [copy](void* d, const void* s, const CloneContext& ctx) {
                                             copy(static_cast<B*>(static_cast<T*>(d)),
                                                  static_cast<const B*>(static_cast<const T*>(s)), ctx);
                                         }});
    }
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
    std::unordered_map<std::string, int> map;
    for (auto& [n, v] : names)
        map[n] = static_cast<int>(v);
    detail::RegisterEnumNames(typeid(E), std::move(map));
}

}  // namespace platform
