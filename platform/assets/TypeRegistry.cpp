/*
 * Stores the descriptions that the registration templates build and looks them up by file name or
 * C++ type. Both lookups lead to the same TypeInfo, while enums are kept apart and found by type
 * alone. CopyGroup uses the type lookup at clone time, so a nested group must be registered before
 * it is cloned.
 */
#include "platform/assets/TypeRegistry.h"

#include <deque>

namespace platform {
namespace {
struct RegistryState {
    std::deque<TypeInfo> types;  // stable addresses
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::unordered_map<std::type_index, EnumInfo> enums;
};
RegistryState& R() {
    // Built on first call, so registration may run during static initialisation of another source
    // file.
    static RegistryState state;
    return state;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
    // With duplicate names the earliest registered field wins.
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
        // Assigning in place kept the address, but the name may now stand for another C++ type.
        r.byType[it->second->type] = it->second;
        return *it->second;
    }
    r.types.push_back(std::move(info));
    // `info` has been moved from, so the keys come from the stored entry.
    TypeInfo* p = &r.types.back();
    r.byName[p->name] = p;
    r.byType[p->type] = p;
    return *p;
}

void TypeRegistry::AddEnum(std::type_index type, EnumInfo info) {
    R().enums[type] = std::move(info);
}

const TypeInfo* TypeRegistry::Find(const std::string& typeName) {
    auto it = R().byName.find(typeName);
    return it == R().byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto it = R().byType.find(type);
    return it == R().byType.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) {
    auto it = R().enums.find(type);
    return it == R().enums.end() ? nullptr : &it->second;
}

namespace detail {

// An unregistered type leaves `dst` unchanged. Groups inside groups come back here through
// CopyValue.
void CopyGroup(void* dst, const void* src, std::type_index type, const CloneContext& ctx) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info)
        return;
    for (auto& f : info->fields)
        f.copy(dst, src, ctx);
}

}  // namespace detail
}  // namespace platform
