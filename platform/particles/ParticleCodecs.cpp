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

bool ReadCurve(void* value, const Json& v, LoadContext& ctx) {
    return FieldReader::ReadKeyRows(static_cast<Curve*>(value)->keys, v, ctx, 2, "[time, value]",
                                    [](CurveKey& k, const float* rest, LoadContext&) {
                                        k.value = rest[0];
                                        return true;
                                    });
}

bool ReadColorKeys(void* value, const Json& v, LoadContext& ctx) {
    return FieldReader::ReadKeyRows(*static_cast<std::vector<GradientColorKey>*>(value), v, ctx, 4,
                                    "[time, r, g, b]", [](GradientColorKey& k, const float* c, LoadContext&) {
                                        k.color = Color(c[0], c[1], c[2], 1);
                                        return true;
                                    });
}

bool ReadAlphaKeys(void* value, const Json& v, LoadContext& ctx) {
    return FieldReader::ReadKeyRows(*static_cast<std::vector<GradientAlphaKey>*>(value), v, ctx, 2,
                                    "[time, alpha]", [](GradientAlphaKey& k, const float* a, LoadContext&) {
                                        k.alpha = a[0];
                                        return true;
                                    });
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
