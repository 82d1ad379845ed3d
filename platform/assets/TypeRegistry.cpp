#include "platform/assets/TypeRegistry.h"

#include <deque>

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace platform {
namespace {
struct RegistryState {
    std::deque<TypeInfo> types;  // stable addresses
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::unordered_map<std::type_index, std::unordered_map<std::string, int>> enums;
};
RegistryState& R() {
    static RegistryState state;
    return state;
}
}  // namespace

bool LoadContext::Fail(const std::string& why) {
    if (_error.empty()) {
        _error = file + ": " + (objectPath.empty() ? std::string("(top)") : objectPath);
        if (!field.empty())
            _error += ": field '" + field + "'";
        _error += ": " + why;
    }
    return false;
}

void LoadContext::Defer(std::function<bool(LoadContext&)> fixup) {
    _fixups.push_back({objectPath, field, std::move(fixup)});
}

bool LoadContext::RunFixups() {
    for (auto& f : _fixups) {
        objectPath = f.objectPath;
        field = f.field;
        if (!f.fn(*this))
            return false;
    }
    _fixups.clear();
    return !failed();
}

const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName)
            return &f;
    return nullptr;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    RegistryState& r = R();
    auto it = r.byName.find(info.name);
    if (it != r.byName.end()) {
        // Registering again replaces the field list (tests register more than once).
        *it->second = std::move(info);
        r.byType[it->second->type] = it->second;
        return *it->second;
    }
    r.types.push_back(std::move(info));
    TypeInfo* p = &r.types.back();
    r.byName[p->name] = p;
    r.byType[p->type] = p;
    return *p;
}

const TypeInfo* TypeRegistry::Find(const std::string& typeName) {
    auto it = R().byName.find(typeName);
    return it == R().byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto it = R().byType.find(type);
    return it == R().byType.end() ? nullptr : it->second;
}

const std::unordered_map<std::string, int>* TypeRegistry::EnumNames(std::type_index type) {
    auto it = R().enums.find(type);
    return it == R().enums.end() ? nullptr : &it->second;
}

bool FieldCodec<Color>::Read(Color& o, const Json& v, LoadContext& c) {
    if (v.is_array() && v.size() == 3) {
        float rgb[3];
        if (!detail::ReadFloats(rgb, 3, v, c, "a colour [r, g, b] or [r, g, b, a]"))
            return false;
        o = Color(rgb[0], rgb[1], rgb[2], 1.0f);
        return true;
    }
    return detail::ReadFloats(&o.r, 4, v, c, "a colour [r, g, b] or [r, g, b, a]");
}

bool FieldCodec<Quaternion>::Read(Quaternion& o, const Json& v, LoadContext& c) {
    Vector3 e;
    if (!detail::ReadFloats(&e.x, 3, v, c, "Euler degrees [x, y, z]"))
        return false;
    o = Quaternion::Euler(e);
    return true;
}

namespace detail {

void RegisterEnumNames(std::type_index type, std::unordered_map<std::string, int> names) {
    R().enums[type] = std::move(names);
}

std::string KindOf(const Json& v) {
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

bool ReadFloats(float* out, int count, const Json& v, LoadContext& ctx, const char* what) {
    if (!v.is_array() || static_cast<int>(v.size()) != count)
        return ctx.Fail(std::string("expected ") + what + ", got " +
                        (v.is_array() ? "a list of " + std::to_string(v.size()) : KindOf(v)));
    for (int i = 0; i < count; ++i) {
        if (!v[static_cast<std::size_t>(i)].is_number())
            return ctx.Fail(std::string("expected ") + what + ": element " + std::to_string(i) +
                            " is not a number");
        out[i] = static_cast<float>(v[static_cast<std::size_t>(i)].get<double>());
    }
    return true;
}

bool ReadEnum(int& out, std::type_index type, const Json& v, LoadContext& ctx) {
    const auto* names = TypeRegistry::EnumNames(type);
    if (!names)
        return ctx.Fail("enum type is not registered");
    if (v.is_string()) {
        auto it = names->find(v.get<std::string>());
        if (it == names->end())
            return ctx.Fail("unknown value '" + v.get<std::string>() + "'");
        out = it->second;
        return true;
    }
    if (v.is_number_integer()) {
        out = v.get<int>();
        return true;
    }
    return ctx.Fail("expected an enum name, got " + KindOf(v));
}

bool ReadPlain(void* object, std::type_index type, const Json& v, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info)
        return ctx.Fail("the field's type is not registered");
    if (!v.is_object())
        return ctx.Fail("expected a group of fields (an object), got " + KindOf(v));
    std::string base = ctx.field;
    for (auto it = v.begin(); it != v.end(); ++it) {
        ctx.field = base + "." + it.key();
        const FieldInfo* f = info->FindField(it.key());
        if (!f)
            return ctx.Fail("unknown field of " + info->name);
        if (!f->read(object, it.value(), ctx))
            return false;
    }
    ctx.field = base;
    return true;
}

void CopyPlain(void* dst, const void* src, std::type_index type, const CloneContext& ctx) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info)
        return;
    for (auto& f : info->fields)
        f.copy(dst, src, ctx);
}

SceneObject* ResolveLocal(const Json& v, LoadContext& ctx) {
    if (!v["ref"].is_string()) {
        ctx.Fail("a reference id must be a string");
        return nullptr;
    }
    std::string id = v["ref"].get<std::string>();
    auto it = ctx.ids.find(id);
    if (it == ctx.ids.end()) {
        ctx.Fail("dangling reference '" + id + "': no object of the file has that id");
        return nullptr;
    }
    return it->second;
}

// A nested load's reason goes into the outer file's one error instead of a line of its own.
Ref<SceneObject> LoadTemplateRef(const std::string& path, LoadContext& ctx) {
    std::string inner;
    Ref<SceneObject> root = Resources::LoadTemplate(path, inner);
    if (!root)
        ctx.Fail("template '" + path + "' could not be loaded (" + inner + ")");
    return root;
}

Ref<Object> LoadAssetRef(const std::string& path, std::type_index type, LoadContext& ctx) {
    std::string inner;
    Ref<Object> asset = Resources::LoadAsset(path, type, inner);
    if (!asset)
        ctx.Fail("asset '" + path + "' could not be loaded (" + inner + ")");
    return asset;
}

Component* FindComponentByTypeName(SceneObject& object, const std::string& typeName) {
    if (typeName == "Transform")
        return &object.transform();
    const TypeInfo* info = TypeRegistry::Find(typeName);
    if (!info || !info->cast)
        return nullptr;
    for (auto& c : object.components())
        if (info->cast(c.get()))
            return c.get();
    return nullptr;
}

}  // namespace detail
}  // namespace platform
