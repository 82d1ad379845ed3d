/*
 * Stores shader property overrides in a small list searched by id and falls back to the shader's
 * declared defaults for numbers. Setters go through Slot, which finds or adds an entry, and
 * getters go through Find, which never adds one. Colours, vectors and floats share one Vector4 per
 * entry, while a texture and its scale and offset sit beside it.
 */
#include "platform/render/Material.h"

namespace platform {

int Material::MainColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}
int Material::MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

Material::Material() = default;
Material::Material(Ref<Shader> shader) : _shader(std::move(shader)) {}
// The base is default-constructed, so only the listed members and the name come from the source.
// Later property changes on either material do not reach the other.
Material::Material(const Material& source)
    : Object(), _shader(source._shader), _renderQueue(source._renderQueue), _values(source._values) {
    name(source.name() + " (Instance)");
}
Material::~Material() = default;

int Material::renderQueue() const {
    // Zero is a valid explicit queue; any negative value defers to the shader, or to Geometry
    // without one.
    if (_renderQueue >= 0)
        return _renderQueue;
    return _shader ? _shader->renderQueue() : RenderQueue::Geometry;
}

const Material::Value* Material::Find(int id) const {
    for (auto& v : _values)
        if (v.id == id)
            return &v;
    return nullptr;
}

// The returned reference, like a pointer from Find, is good only until another entry is added,
// since push_back may move the list.
Material::Value& Material::Slot(int id, ShaderPropertyType type) {
    for (auto& v : _values)
        if (v.id == id) {
            // Texture slots keep their scale and offset when a texture is set and vice versa.
            if (type == ShaderPropertyType::Texture || v.type != ShaderPropertyType::Texture)
                v.type = type;
            return v;
        }
    Value v;
    v.id = id;
    v.type = type;
    _values.push_back(v);
    return _values.back();
}

bool Material::HasProperty(int id) const {
    return (_shader && _shader->HasProperty(id)) || Find(id) != nullptr;
}

void Material::SetColor(int id, Color c) {
    Slot(id, ShaderPropertyType::Color).v = {c.r, c.g, c.b, c.a};
}

// Reads the shared numbers whatever type they were set as: after SetFloat(id, 0.5f) this gives
// (0.5, 0, 0, 0). White is returned only when neither the material nor the shader knows the id.
Color Material::GetColor(int id) const {
    Vector4 v;
    if (const Value* s = Find(id)) {
        v = s->v;
    } else if (const ShaderProperty* p = _shader ? _shader->FindProperty(id) : nullptr) {
        v = p->defaultValue;
    } else {
        return Color::white();
    }
    return {v.x, v.y, v.z, v.w};
}

void Material::SetVector(int id, Vector4 v) {
    Slot(id, ShaderPropertyType::Vector).v = v;
}

Vector4 Material::GetVector(int id) const {
    if (const Value* s = Find(id))
        return s->v;
    if (const ShaderProperty* p = _shader ? _shader->FindProperty(id) : nullptr)
        return p->defaultValue;
    return {};
}

void Material::SetFloat(int id, float f) {
    Slot(id, ShaderPropertyType::Float).v = {f, 0, 0, 0};
}

float Material::GetFloat(int id) const {
    return GetVector(id).x;
}

void Material::SetTexture(int id, Ref<Texture> t) {
    Slot(id, ShaderPropertyType::Texture).texture = std::move(t);
}

bool Material::hasMainTexture() const {
    const Value* s = Find(MainTexId());
    // The entry alone proves nothing, because setting just an offset or scale also creates it with
    // an empty texture.
    return s && s->texture;
}

Ref<Texture> Material::GetTexture(int id) const {
    const Value* s = Find(id);
    return s ? s->texture : Ref<Texture>();
}

void Material::SetTextureOffset(int id, Vector2 offset) {
    Value& v = Slot(id, ShaderPropertyType::Texture);
    v.st.z = offset.x;
    v.st.w = offset.y;
}

Vector2 Material::GetTextureOffset(int id) const {
    const Value* s = Find(id);
    return s ? Vector2(s->st.z, s->st.w) : Vector2();
}

void Material::SetTextureScale(int id, Vector2 scale) {
    Value& v = Slot(id, ShaderPropertyType::Texture);
    v.st.x = scale.x;
    v.st.y = scale.y;
}

Vector2 Material::GetTextureScale(int id) const {
    const Value* s = Find(id);
    return s ? Vector2(s->st.x, s->st.y) : Vector2(1, 1);
}

}  // namespace platform
