#pragma once
// Internal to the resource store: reads JSON values into registered fields, using only the
// type-erased descriptions of TypeRegistry.h. Errors go to the LoadContext.

#include <cstddef>
#include <string>
#include <typeindex>

#include "platform/assets/LoadContext.h"
#include "platform/assets/TypeRegistry.h"

namespace platform {

class FieldReader {
public:
    // Every member of `fields` (a JSON object) must be a field of `info`.
    static bool ReadFields(const TypeInfo& info, void* target, const Json& fields, LoadContext& ctx);
    static bool ReadField(const FieldInfo& field, void* target, const Json& value, LoadContext& ctx);
    // `value` points to a C++ value of `type`.
    static bool ReadValue(const ValueType& type, void* value, const Json& json, LoadContext& ctx);
    // The JSON kind of a value, for messages: "a number", "a list"...
    static std::string KindOf(const Json& value);
    // A list of exactly `count` numbers that fit a float; `what` describes the shape in errors
    // ("expected <what>, got a list of 3").
    static bool ReadNumbers(float* out, std::size_t count, const Json& value, LoadContext& ctx,
                            const char* what);

    // Reads a JSON value into the C++ value at `value`, of a type marked with UsesValueCodec.
    using Codec = bool (*)(void* value, const Json& json, LoadContext& ctx);
    // Registering a type again replaces its codec.
    static void AddCodec(std::type_index type, Codec read);
};

}  // namespace platform
