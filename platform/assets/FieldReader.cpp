/*
 * Reads JSON values into C++ objects by following type descriptions. ReadFields looks up each key
 * and passes it to ReadField, which writes into the field itself or, for a property, into a
 * temporary for the setter. ReadValue picks the reader for the kind of value, and groups and lists
 * call back for their members. ctx is shared along the way: its field holds the path being read,
 * and its deferred steps fill in references to objects of the same file once those exist. The
 * first failure ends the read, and nothing already written is undone here.
 */
#include "platform/assets/FieldReader.h"

#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>

#include "platform/assets/Resources.h"
#include "platform/core/Transform.h"

// Fields are read through descriptions (ValueType) instead of one template codec per C++ type:
// the templates would have to see the JSON library in every component that registers fields,
// which is most of the engine; a switch over a dozen value kinds keeps it in this one file.

namespace platform {
namespace {

// Created on the first call, so AddCodec also works while other files' statics are still being
// initialised.
std::unordered_map<std::type_index, FieldReader::Codec>& Codecs() {
    static std::unordered_map<std::type_index, FieldReader::Codec> codecs;
    return codecs;
}

bool ReadCustom(const ValueType& t, void* value, const Json& v, LoadContext& ctx) {
    // The lookup is by the field's exact type; a codec for a base class is not found for a derived
    // one.
    auto it = Codecs().find(t.type);
    if (it == Codecs().end())
        return ctx.Fail("no reader is registered for the field's type");
    return it->second(value, v, ctx);
}

// A JSON number as an exact whole number, whichever of the library's three number kinds holds
// it. False for fractions and for magnitudes of 2^64 and beyond; the range is the caller's.
struct WholeNumber {
    // Tells which of the two members below holds the value; the range from -2^63 to 2^64 - 1 fits
    // no single 64-bit integer type.
    bool negative = false;
    long long negativeValue = 0;       // when negative
    unsigned long long magnitude = 0;  // when not negative
};

bool ToWholeNumber(const Json& v, WholeNumber& out) {
    // Asked first because is_number_integer is also true for unsigned numbers, and a value of 2^63
    // or more would not fit the long long read there.
    if (v.is_number_unsigned()) {
        out.magnitude = v.get<unsigned long long>();
        return true;
    }
    if (v.is_number_integer()) {
        long long i = v.get<long long>();
        out.negative = i < 0;
        out.negativeValue = i;
        out.magnitude = i < 0 ? 0 : static_cast<unsigned long long>(i);
        return true;
    }
    double d = v.get<double>();
    if (!std::isfinite(d) || std::floor(d) != d)
        return false;
    // Both limits are powers of two and so exact as doubles. -2^63 itself still fits a long long,
    // hence < on that side and >= on the other.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    constexpr double kTwoTo64 = 18446744073709551616.0;
    if (d < -kTwoTo63 || d >= kTwoTo64)
        return false;  // converting these would be undefined
    out.negative = d < 0;
    if (out.negative)
        out.negativeValue = static_cast<long long>(d);
    else
        out.magnitude = static_cast<unsigned long long>(d);
    return true;
}

std::string RangeText(const ValueType& t) {
    return "(" + std::to_string(t.minInteger) + ".." + std::to_string(t.maxInteger) + ")";
}

bool ReadInteger(const ValueType& t, void* value, const Json& v, LoadContext& ctx) {
    if (!v.is_number())
        return ctx.Fail("expected a number, got " + FieldReader::KindOf(v));
    WholeNumber n;
    if (!ToWholeNumber(v, n)) {
        // ToWholeNumber refuses for two reasons, told apart here for the message: 1e30 is whole
        // but too large, so it is out of range, while 2.5 is not a whole number.
        if (v.is_number_float() && std::isfinite(v.get<double>()) &&
            std::floor(v.get<double>()) == v.get<double>())
            return ctx.Fail(v.dump() + " is out of range " + RangeText(t));
        return ctx.Fail("expected a whole number, got " + v.dump());
    }
    // Each sign is compared with one limit: for a field from 0 to 255, -1 fails the first test and
    // 256 the second.
    if (n.negative) {
        if (n.negativeValue < t.minInteger)
            return ctx.Fail(v.dump() + " is out of range " + RangeText(t));
        t.setSigned(value, n.negativeValue);
    } else {
        if (n.magnitude > t.maxInteger)
            return ctx.Fail(v.dump() + " is out of range " + RangeText(t));
        t.setUnsigned(value, n.magnitude);
    }
    return true;
}

bool ReadReal(const ValueType& t, void* value, const Json& v, LoadContext& ctx) {
    if (!v.is_number())
        return ctx.Fail("expected a number, got " + FieldReader::KindOf(v));
    double d = v.get<double>();
    // NaN compares false with everything, so the negated form refuses it together with values
    // beyond maxReal.
    if (!(std::fabs(d) <= t.maxReal))
        return ctx.Fail(v.dump() + " is out of range");
    t.setReal(value, d);
    return true;
}

}  // namespace

// Stores count floats from out onwards as it goes, so a bad element leaves the ones before it
// already written.
bool FieldReader::ReadNumbers(float* out, std::size_t count, const Json& v, LoadContext& ctx,
                              const char* what) {
    if (!v.is_array() || v.size() != count)
        return ctx.Fail(std::string("expected ") + what + ", got " +
                        (v.is_array() ? "a list of " + std::to_string(v.size()) : FieldReader::KindOf(v)));
    for (std::size_t i = 0; i < count; ++i) {
        if (!v[i].is_number())
            return ctx.Fail(std::string("expected ") + what + ": element " + std::to_string(i) +
                            " is not a number");
        double d = v[i].get<double>();
        // Compared as a double before narrowing: 1e39 is an ordinary double but lies beyond the
        // largest float.
        if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
            return ctx.Fail(std::string("expected ") + what + ": element " + std::to_string(i) + " (" +
                            v[i].dump() + ") is out of range");
        out[i] = static_cast<float>(d);
    }
    return true;
}

// Makes the same checks as ReadNumbers but has no LoadContext, so a false result comes without a
// reason. out may be partly filled by then.
bool FieldReader::TryNumbers(const Json& v, float* out, std::size_t count) {
    if (!v.is_array() || v.size() != count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!v[i].is_number())
            return false;
        const double d = v[i].get<double>();
        if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
            return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

void FieldReader::AddCodec(std::type_index type, Codec read) {
    Codecs()[type] = read;
}

namespace {

std::string EnumNames(const EnumInfo& info) {
    std::string names;
    for (auto& [name, value] : info.values)
        names += (names.empty() ? "" : ", ") + name;
    return "(" + names + ")";
}

bool ReadEnum(const ValueType& t, void* value, const Json& v, LoadContext& ctx) {
    const EnumInfo* info = TypeRegistry::FindEnum(t.type);
    if (!info)
        return ctx.Fail("enum type is not registered");
    // A string must be one registered name; flags are combined by giving the number.
    if (v.is_string()) {
        const std::string& name = v.get_ref<const std::string&>();
        for (auto& [n, number] : info->values)
            if (n == name) {
                t.setSigned(value, number);
                return true;
            }
        return ctx.Fail("unknown value '" + name + "'");
    }
    if (!v.is_number())
        return ctx.Fail("expected an enum name, got " + FieldReader::KindOf(v));
    WholeNumber n;
    // Every registered value fits a long long, so a number beyond that is no value at all.
    if (!ToWholeNumber(v, n) ||
        (!n.negative && n.magnitude > static_cast<unsigned long long>(std::numeric_limits<long long>::max())))
        return ctx.Fail("expected an enum name or value, got " + v.dump());
    long long number = n.negative ? n.negativeValue : static_cast<long long>(n.magnitude);
    if (info->flags) {
        // With a mask of 7, 5 passes because 5 & ~7 is 0, while 8 leaves a bit over and is
        // refused. 0 passes even if no name stands for it.
        if (number < 0 || (number & ~info->mask) != 0)
            return ctx.Fail(v.dump() + " is not a combination of the flags " + EnumNames(*info));
    } else {
        bool known = false;
        for (auto& entry : info->values)
            known = known || entry.second == number;
        if (!known)
            return ctx.Fail(v.dump() + " is not a value of the enum " + EnumNames(*info));
    }
    t.setSigned(value, number);
    return true;
}

bool ReadGroup(const ValueType& t, void* value, const Json& v, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::Find(t.type);
    if (!info)
        return ctx.Fail("the field's type is not registered");
    if (!v.is_object())
        return ctx.Fail("expected a group of fields (an object), got " + FieldReader::KindOf(v));
    // The path grows while members are read, as in layers[0].states[1].speed, and returns to base
    // afterwards. On failure it is left at the member that failed.
    std::string base = ctx.field;
    for (auto it = v.begin(); it != v.end(); ++it) {
        ctx.field = base + "." + it.key();
        const FieldInfo* f = info->FindField(it.key());
        if (!f)
            return ctx.Fail("unknown field of " + info->name);
        if (!FieldReader::ReadField(*f, value, it.value(), ctx))
            return false;
    }
    ctx.field = base;
    return true;
}

bool ReadList(const ValueType& t, void* value, const Json& v, LoadContext& ctx) {
    if (!v.is_array())
        return ctx.Fail("expected a list, got " + FieldReader::KindOf(v));
    // The list gets its full size before any element is read. ReadLocalRef keeps the address from
    // t.at for later, and growing step by step could move the elements away from it.
    t.resize(value, v.size());
    std::string base = ctx.field;
    for (std::size_t i = 0; i < v.size(); ++i) {
        ctx.field = base + "[" + std::to_string(i) + "]";
        if (!FieldReader::ReadValue(*t.element, t.at(value, i), v[i], ctx))
            return false;
    }
    ctx.field = base;
    return true;
}

Component* FindComponentByTypeName(SceneObject& object, const std::string& typeName) {
    if (typeName == "Transform")
        return &object.transform();
    const TypeInfo* info = TypeRegistry::Find(typeName);
    if (!info || !info->cast)
        return nullptr;
    // With several components of the type, the first in the object's order wins.
    for (auto& c : object.components())
        if (info->cast(c.get()))
            return c.get();
    return nullptr;
}

// The descendant of `from` named by `path` ("Hips/Spine": a child's name, then its child's...),
// the first child of each name; `from` itself for an empty path.
SceneObject* FindByPath(SceneObject& from, const std::string& path) {
    SceneObject* at = &from;
    std::size_t start = 0;
    while (at && start < path.size()) {
        // For "Hips/Spine" the first turn takes characters 0 to 3 and sets start to 5; the second
        // finds no slash, ends at 10 and sets start to 11, which stops the loop.
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string name = path.substr(start, end - start);
        SceneObject* next = nullptr;
        for (auto& child : at->children())
            if (child->name() == name) {
                next = child.get();
                break;
            }
        // A name without a match makes at null, which ends the loop and becomes the result.
        at = next;
        start = end + 1;
    }
    return at;
}

// { "ref": id [, "path": "Child/Grandchild"] [, "component": type] }, resolved once every object
// of the file exists. The path reaches into objects the file did not spell out itself, such as
// the inside of a template instance.
bool ReadLocalRef(const ValueType& t, void* value, const Json& v, LoadContext& ctx) {
    if (t.kind == ValueKind::AssetRef)
        return ctx.Fail("a reference to an asset type needs {\"asset\": path}");
    if (!v["ref"].is_string())
        return ctx.Fail("a reference id must be a string");
    // Copied into strings because the step below runs later and must not depend on v still being
    // there.
    std::string id = v["ref"].get<std::string>();
    bool named = v.contains("component");
    if (named && !v["component"].is_string())
        return ctx.Fail("component type must be a string");
    std::string componentType = named ? v["component"].get<std::string>() : std::string();
    if (v.contains("path") && !v["path"].is_string())
        return ctx.Fail("a reference path must be a string of child names joined by '/'");
    std::string path = v.contains("path") ? v["path"].get<std::string>() : std::string();
    // type and value are kept as bare pointers, so the description and the field's memory must
    // stay in place until the deferred steps have run.
    const ValueType* type = &t;
    ctx.Defer([type, value, id, named, componentType, path](LoadContext& c) {
        auto it = c.ids.find(id);
        if (it == c.ids.end())
            return c.Fail("dangling reference '" + id + "': no object of the file has that id");
        SceneObject* found = FindByPath(*it->second, path);
        if (!found)
            return c.Fail("reference '" + id + "' has no descendant '" + path + "'");
        SceneObject& target = *found;
        if (type->kind == ValueKind::ObjectRef) {
            type->assign(value, &target);
            return true;
        }
        if (named) {
            Component* comp = FindComponentByTypeName(target, componentType);
            if (!comp)
                return c.Fail("object '" + id + "' has no component '" + componentType + "'");
            // The file chose the component by name, so its type may not suit the field, and a
            // false from assign tells that. findOn below searches by the field's own type instead.
            if (!type->assign(value, comp))
                return c.Fail("component '" + componentType + "' is not of the field's type");
            return true;
        }
        Component* comp = type->findOn(target);
        if (!comp)
            return c.Fail("object '" + id + "' has no component of the field's type");
        type->assign(value, comp);
        return true;
    });
    return true;
}

// { "asset": path }: a template (its root, or a component of its root) or an asset of the store.
// A nested load's reason goes into this file's one error instead of a line of its own.
bool ReadAssetRef(const ValueType& t, void* value, const Json& v, LoadContext& ctx) {
    if (!v["asset"].is_string())
        return ctx.Fail("asset path must be a string");
    // Resolved at once, unlike ReadLocalRef: what is loaded here does not wait for the objects of
    // this file to exist.
    std::string path = v["asset"].get<std::string>();
    std::string inner;
    if (t.kind == ValueKind::AssetRef) {
        Ref<Object> asset = Resources::LoadAsset(path, t.type, inner);
        if (!asset)
            return ctx.Fail("asset '" + path + "' could not be loaded (" + inner + ")");
        if (!t.assign(value, asset.get()))
            return ctx.Fail("asset '" + path + "' is not of the field's type");
        return true;
    }
    Ref<SceneObject> root = Resources::LoadTemplate(path, inner);
    if (!root)
        return ctx.Fail("template '" + path + "' could not be loaded (" + inner + ")");
    if (t.kind == ValueKind::ObjectRef) {
        t.assign(value, root.get());
        return true;
    }
    Component* comp = t.findOn(*root);
    if (!comp)
        return ctx.Fail("template '" + path + "' has no component of the field's type on its root");
    t.assign(value, comp);
    return true;
}

bool ReadRef(const ValueType& t, void* value, const Json& v, LoadContext& ctx) {
    // Cleared first, so null leaves the reference empty and a "ref" field stays empty until its
    // deferred step runs.
    t.assign(value, nullptr);
    if (v.is_null())
        return true;
    if (!v.is_object() || (!v.contains("ref") && !v.contains("asset")))
        return ctx.Fail("expected a reference {\"ref\": id} or {\"asset\": path}, got " +
                        FieldReader::KindOf(v));
    // If both keys are given, asset decides and ref is not read.
    return v.contains("asset") ? ReadAssetRef(t, value, v, ctx) : ReadLocalRef(t, value, v, ctx);
}

}  // namespace

std::string FieldReader::KindOf(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unknown value";
    }
}

// value must point to an object of the very type t describes; the casts below do not check it.
bool FieldReader::ReadValue(const ValueType& t, void* value, const Json& v, LoadContext& ctx) {
    switch (t.kind) {
        case ValueKind::Bool:
            if (!v.is_boolean())
                return ctx.Fail("expected a boolean, got " + KindOf(v));
            *static_cast<bool*>(value) = v.get<bool>();
            return true;
        case ValueKind::Integer:
            return ReadInteger(t, value, v, ctx);
        case ValueKind::Real:
            return ReadReal(t, value, v, ctx);
        case ValueKind::String:
            if (!v.is_string())
                return ctx.Fail("expected a string, got " + KindOf(v));
            *static_cast<std::string*>(value) = v.get<std::string>();
            return true;
        case ValueKind::Vector2:
            // ReadNumbers fills the members through a pointer to x, so they must be floats lying
            // one after another in the order of the list. The same holds for the other vectors,
            // Rect and the four-number Color.
            return ReadNumbers(&static_cast<Vector2*>(value)->x, 2, v, ctx, "a 2-vector [x, y]");
        case ValueKind::Vector3:
            return ReadNumbers(&static_cast<Vector3*>(value)->x, 3, v, ctx, "a 3-vector [x, y, z]");
        case ValueKind::Vector4:
            return ReadNumbers(&static_cast<Vector4*>(value)->x, 4, v, ctx, "a 4-vector [x, y, z, w]");
        case ValueKind::Rect:
            return ReadNumbers(&static_cast<Rect*>(value)->x, 4, v, ctx, "a rect [x, y, width, height]");
        case ValueKind::Color: {
            const char* what = "a colour [r, g, b] or [r, g, b, a]";
            auto* c = static_cast<Color*>(value);
            // Three numbers mean an opaque colour: [1, 0, 0] becomes (1, 0, 0, 1). They pass
            // through rgb, so a bad element leaves the colour unchanged.
            if (v.is_array() && v.size() == 3) {
                float rgb[3];
                if (!ReadNumbers(rgb, 3, v, ctx, what))
                    return false;
                *c = Color(rgb[0], rgb[1], rgb[2], 1.0f);
                return true;
            }
            return ReadNumbers(&c->r, 4, v, ctx, what);
        }
        case ValueKind::Rotation: {
            // The file gives degrees per axis, and the field receives the quaternion made from
            // them once all three have been read.
            Vector3 e;
            if (!ReadNumbers(&e.x, 3, v, ctx, "Euler degrees [x, y, z]"))
                return false;
            *static_cast<Quaternion*>(value) = Quaternion::Euler(e);
            return true;
        }
        case ValueKind::Enum:
            return ReadEnum(t, value, v, ctx);
        case ValueKind::Group:
            return ReadGroup(t, value, v, ctx);
        case ValueKind::List:
            return ReadList(t, value, v, ctx);
        case ValueKind::ObjectRef:
        case ValueKind::ComponentRef:
        case ValueKind::AssetRef:
            return ReadRef(t, value, v, ctx);
        case ValueKind::Custom:
            return ReadCustom(t, value, v, ctx);
    }
    // Reached when kind matches none of the cases; a new ValueKind needs its own case above.
    return ctx.Fail("the field's kind of value cannot be read");
}

bool FieldReader::ReadField(const FieldInfo& f, void* target, const Json& v, LoadContext& ctx) {
    // An address function marks a plain field, which is read in place, so a failure part way
    // through a group or list can leave it half changed.
    if (f.address)
        return ReadValue(*f.type, f.address(target), v, ctx);
    // A property takes a whole value through its setter. References inside it are filled in
    // later, so the value lives until then and the setter runs after them.
    std::shared_ptr<void> value(f.type->create(), f.type->destroy);
    // Steps added between here and the check below are references inside this very value that
    // still wait for their objects.
    std::size_t before = ctx.deferredCount();
    if (!ReadValue(*f.type, value.get(), v, ctx))
        return false;
    if (ctx.deferredCount() == before) {
        f.set(target, value.get());
        return true;
    }
    // The closure shares ownership of value, which keeps alive the memory that the earlier steps
    // write to. It is added after them and relies on steps running in the order they were added.
    auto set = f.set;
    ctx.Defer([set, target, value](LoadContext&) {
        set(target, value.get());
        return true;
    });
    return true;
}

bool FieldReader::ReadFields(const TypeInfo& info, void* target, const Json& fields, LoadContext& ctx) {
    // Emptied so that a failure of the whole block is not pinned to a field read earlier.
    ctx.field.clear();
    if (!fields.is_object())
        return ctx.Fail("\"fields\" must be an object, got " + KindOf(fields));
    // Walks the keys of the file, not the registered fields, so a field the file leaves out keeps
    // the value target already had.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        ctx.field = it.key();
        const FieldInfo* f = info.FindField(it.key());
        if (!f)
            return ctx.Fail("unknown field of " + info.name);
        if (!ReadField(*f, target, it.value(), ctx))
            return false;
    }
    ctx.field.clear();
    return true;
}

}  // namespace platform
