#include <cmath>
#include <string>
#include <vector>

#include "platform/assets/FieldReader.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/particles/MinMaxCurve.h"
#include "platform/particles/MinMaxGradient.h"

// Curves and gradients are read by codecs rather than as plain groups so that files stay short
// where the value is simple (a bare number or colour for a constant; keys as number rows like
// an animation clip's) and so that the key reader can name the key that is out of order. A
// MinMaxCurve or MinMaxGradient written as a group is still read field by field.

namespace platform {
namespace {

// One list of key rows of `width` numbers, times rising strictly.
template <class Key, class Fill>
bool ReadKeyRows(std::vector<Key>& out, const Json& v, LoadContext& ctx, std::size_t width, const char* shape,
                 Fill fill) {
    if (!v.is_array())
        return ctx.Fail(std::string("expected a list of keys ") + shape + ", got " + FieldReader::KindOf(v));
    out.clear();
    out.reserve(v.size());
    const std::string base = ctx.field;
    float values[4] = {};
    for (std::size_t i = 0; i < v.size(); ++i) {
        ctx.field = base + "[" + std::to_string(i) + "]";
        if (!FieldReader::ReadNumbers(values, width, v[i], ctx, shape))
            return false;
        for (std::size_t k = 0; k < width; ++k)
            if (!std::isfinite(values[k]))
                return ctx.Fail("key values must be finite numbers");
        if (!out.empty() && !(values[0] > out.back().time))
            return ctx.Fail("keys out of order: time " + std::to_string(values[0]) +
                            " is not after the previous key's " + std::to_string(out.back().time));
        Key key;
        key.time = values[0];
        fill(key, values + 1);
        out.push_back(key);
    }
    ctx.field = base;
    return true;
}

bool ReadCurve(void* value, const Json& v, LoadContext& ctx) {
    return ReadKeyRows(static_cast<Curve*>(value)->keys, v, ctx, 2, "[time, value]",
                       [](CurveKey& k, const float* rest) { k.value = rest[0]; });
}

bool ReadColorKeys(void* value, const Json& v, LoadContext& ctx) {
    return ReadKeyRows(*static_cast<std::vector<GradientColorKey>*>(value), v, ctx, 4, "[time, r, g, b]",
                       [](GradientColorKey& k, const float* c) { k.color = Color(c[0], c[1], c[2], 1); });
}

bool ReadAlphaKeys(void* value, const Json& v, LoadContext& ctx) {
    return ReadKeyRows(*static_cast<std::vector<GradientAlphaKey>*>(value), v, ctx, 2, "[time, alpha]",
                       [](GradientAlphaKey& k, const float* a) { k.alpha = a[0]; });
}

// The group form of a codec-read type, through the fields it registered as a plain type.
template <class T>
bool ReadGroup(T& value, const Json& v, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::Find(typeid(T));
    if (!info)
        return ctx.Fail("the value's type is not registered");
    const std::string base = ctx.field;
    for (auto it = v.begin(); it != v.end(); ++it) {
        ctx.field = base + "." + it.key();
        const FieldInfo* f = info->FindField(it.key());
        if (!f)
            return ctx.Fail("unknown field of " + info->name);
        if (!FieldReader::ReadField(*f, &value, it.value(), ctx))
            return false;
    }
    ctx.field = base;
    return true;
}

bool ReadMinMaxCurve(void* value, const Json& v, LoadContext& ctx) {
    auto& curve = *static_cast<MinMaxCurve*>(value);
    if (v.is_number()) {
        float constant = 0;
        if (!FieldReader::ReadValue(ValueTypeOf<float>(), &constant, v, ctx))
            return false;
        curve = MinMaxCurve(constant);
        return true;
    }
    if (!v.is_object())
        return ctx.Fail("expected a number or a group of fields (an object), got " + FieldReader::KindOf(v));
    return ReadGroup(curve, v, ctx);
}

bool ReadMinMaxGradient(void* value, const Json& v, LoadContext& ctx) {
    auto& gradient = *static_cast<MinMaxGradient*>(value);
    if (v.is_array()) {
        Color constant;
        if (!FieldReader::ReadValue(ValueTypeOf<Color>(), &constant, v, ctx))
            return false;
        gradient = MinMaxGradient(constant);
        return true;
    }
    if (!v.is_object())
        return ctx.Fail("expected a colour or a group of fields (an object), got " + FieldReader::KindOf(v));
    return ReadGroup(gradient, v, ctx);
}

}  // namespace

void RegisterParticleCodecs() {
    FieldReader::AddCodec(typeid(Curve), &ReadCurve);
    FieldReader::AddCodec(typeid(std::vector<GradientColorKey>), &ReadColorKeys);
    FieldReader::AddCodec(typeid(std::vector<GradientAlphaKey>), &ReadAlphaKeys);
    FieldReader::AddCodec(typeid(MinMaxCurve), &ReadMinMaxCurve);
    FieldReader::AddCodec(typeid(MinMaxGradient), &ReadMinMaxGradient);
}

}  // namespace platform
