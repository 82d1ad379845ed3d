#pragma once
// Shader plus property values, addressed by the ids of Shader::PropertyToID. A property that the
// material does not set reads the shader's declared default. The main colour is "_Color" and the
// main texture "_MainTex"; each texture property carries its own scale and offset.

#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace platform {

class Material final : public Object {
public:
    Material();
    explicit Material(Ref<Shader> shader);
    // A copy of every value of `source` (the shader, properties, queue); the name gets " (Instance)".
    explicit Material(const Material& source);
    ~Material() override;

    Ref<Shader> shader() const { return _shader; }
    void shader(Ref<Shader> value) { _shader = std::move(value); }

    // The explicit queue, or the shader's when none was set (-1).
    int renderQueue() const;
    void renderQueue(int queue) { _renderQueue = queue; }

    Color color() const { return GetColor(MainColorId()); }
    void color(Color c) { SetColor(MainColorId(), c); }
    Ref<Texture> mainTexture() const { return GetTexture(MainTexId()); }
    void mainTexture(Ref<Texture> t) { SetTexture(MainTexId(), std::move(t)); }
    // Whether a main texture is set (the shader's default is sampled otherwise).
    bool hasMainTexture() const;
    Vector2 mainTextureOffset() const { return GetTextureOffset(MainTexId()); }
    void mainTextureOffset(Vector2 o) { SetTextureOffset(MainTexId(), o); }
    Vector2 mainTextureScale() const { return GetTextureScale(MainTexId()); }
    void mainTextureScale(Vector2 s) { SetTextureScale(MainTexId(), s); }

    bool HasProperty(int id) const;
    bool HasProperty(const std::string& name) const { return HasProperty(Shader::PropertyToID(name)); }

    void SetColor(int id, Color c);
    void SetColor(const std::string& name, Color c) { SetColor(Shader::PropertyToID(name), c); }
    Color GetColor(int id) const;
    Color GetColor(const std::string& name) const { return GetColor(Shader::PropertyToID(name)); }
    void SetVector(int id, Vector4 v);
    void SetVector(const std::string& name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
    Vector4 GetVector(int id) const;
    Vector4 GetVector(const std::string& name) const { return GetVector(Shader::PropertyToID(name)); }
    void SetFloat(int id, float f);
    void SetFloat(const std::string& name, float f) { SetFloat(Shader::PropertyToID(name), f); }
    float GetFloat(int id) const;
    float GetFloat(const std::string& name) const { return GetFloat(Shader::PropertyToID(name)); }
    void SetInt(int id, int v) { SetFloat(id, static_cast<float>(v)); }
    // An empty texture clears the property (the shader's default texture is sampled).
    void SetTexture(int id, Ref<Texture> t);
    void SetTexture(const std::string& name, Ref<Texture> t) {
        SetTexture(Shader::PropertyToID(name), std::move(t));
    }
    Ref<Texture> GetTexture(int id) const;
    Ref<Texture> GetTexture(const std::string& name) const { return GetTexture(Shader::PropertyToID(name)); }
    void SetTextureOffset(int id, Vector2 offset);
    Vector2 GetTextureOffset(int id) const;
    void SetTextureScale(int id, Vector2 scale);
    Vector2 GetTextureScale(int id) const;

    // Internal, for drawing: the value set on this material, or null.
    struct Value {
        int id = 0;
        ShaderPropertyType type = ShaderPropertyType::Float;
        Vector4 v;  // colour (r, g, b, a), vector, or x for a float
        Ref<Texture> texture;
        Vector4 st{1, 1, 0, 0};  // texture scale (x, y) and offset (z, w)
    };
    const Value* Find(int id) const;
    const std::vector<Value>& values() const { return _values; }

    static int MainColorId();
    static int MainTexId();

private:
    Value& Slot(int id, ShaderPropertyType type);
    Ref<Shader> _shader;
    int _renderQueue = -1;
    std::vector<Value> _values;
};

}  // namespace platform
