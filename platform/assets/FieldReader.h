#pragma once
// Internal to the resource store: reads JSON values into registered fields, using only the
// type-erased descriptions of TypeRegistry.h. Errors go to the LoadContext.

#include <cmath>
#include <cstddef>
#include <string>
#include <typeindex>
#include <vector>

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

    // The same without a message, for readers that word their own errors: false unless `value`
    // is a list of exactly `count` numbers that fit a float.
    static bool TryNumbers(const Json& value, float* out, std::size_t count);
    // A list of key rows of `width` (at most 8) finite numbers whose first number, the key's
    // time, rises strictly; `fill(key, rest, ctx)` takes the numbers after the time and may
    // refuse the row (returning false after ctx.Fail). Errors name the row's index.
    template <class Key, class Fill>
    static bool ReadKeyRows(std::vector<Key>& out, const Json& v, LoadContext& ctx, std::size_t width,
                            const char* shape, Fill fill);

    // Reads a JSON value into the C++ value at `value`, of a type marked with UsesValueCodec.
    using Codec = bool (*)(void* value, const Json& json, LoadContext& ctx);
    // Registering a type again replaces its codec.
    static void AddCodec(std::type_index type, Codec read);
};

template <class Key, class Fill>
bool FieldReader::ReadKeyRows(std::vector<Key>& out, const Json& v, LoadContext& ctx, std::size_t width,
                              const char* shape, Fill fill) {
    if (!v.is_array())
        return ctx.Fail(std::string("expected a list of keys ") + shape + ", got " + KindOf(v));
    if (width == 0 || width > 8)
        return ctx.Fail("a key row holds 1 to 8 numbers");
    out.clear();
    out.reserve(v.size());
    const std::string base = ctx.field;
    float values[8] = {};
    for (std::size_t i = 0; i < v.size(); ++i) {
        ctx.field = base + "[" + std::to_string(i) + "]";
        if (!ReadNumbers(values, width, v[i], ctx, shape))
            return false;
        for (std::size_t k = 0; k < width; ++k)
            if (!std::isfinite(values[k]))
                return ctx.Fail("key values must be finite numbers");
        if (!out.empty() && !(values[0] > out.back().time))
            return ctx.Fail("keys out of order: time " + std::to_string(values[0]) +
                            " is not after the previous key's " + std::to_string(out.back().time));
        Key key;
        key.time = values[0];
        if (!fill(key, values + 1, ctx))
            return false;
        out.push_back(key);
    }
    ctx.field = base;
    return true;
}

}  // namespace platform
