#pragma once
// A GLSL ES 3.00 program looked up by name: "App/GateWall" is resources/Shaders/App/GateWall.glsl.
// The file holds both stages (#ifdef VERTEX / #ifdef FRAGMENT) and #pragma lines that declare the
// render state and the properties with their defaults; shared parts come in through #include
// lines, expanded when the file loads (ShaderIncludes). Compiled on first draw.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"

namespace platform {

enum class ShaderPropertyType { Color, Vector, Float, Texture };
enum class BlendMode { Off, Alpha, Additive };
enum class CullMode { Off, Back, Front };

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
// Queues above this are drawn back to front.
inline constexpr int GeometryLast = 2500;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

struct ShaderProperty {
    int id = 0;
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultValue;        // colours and vectors; x for floats
    std::string defaultTexture;  // "white", "black", "gray" or "bump"
};

struct ShaderState {
    int queue = RenderQueue::Geometry;
    BlendMode blend = BlendMode::Off;
    CullMode cull = CullMode::Back;
    bool zWrite = true;
    bool zTest = true;
};

namespace detail {
struct GLProgram;
}

class Shader final : public Object {
public:
    Shader();
    ~Shader() override;

    // The shader of that name, loaded once from resources/Shaders; empty (error logged) when it is
    // missing or malformed.
    static Ref<Shader> Find(const std::string& name);
    // A stable id for a property name, the same for every shader and material of the process.
    static int PropertyToID(const std::string& name);
    static const std::string& IdToName(int id);

    // Parses `source` (the .glsl file text, includes expanded); false with `error` set when it is
    // malformed.
    bool Parse(const std::string& shaderName, const std::string& source, std::string& error);

    const std::vector<ShaderProperty>& properties() const { return _properties; }
    const ShaderProperty* FindProperty(int id) const;
    bool HasProperty(int id) const { return FindProperty(id) != nullptr; }
    const ShaderState& state() const { return _state; }
    int renderQueue() const { return _state.queue; }
    const std::string& source() const { return _source; }
    // The files of source() by the compiler's source-string number ([0] the shader's own, then its
    // includes), named in compile errors.
    const std::vector<std::string>& sourceFiles() const { return _sourceFiles; }
    void sourceFiles(std::vector<std::string> files) { _sourceFiles = std::move(files); }

    // Whether the source has a variant for materials without a main texture: it tests
    // SG_NO_MAIN_TEXTURE, which that variant defines, and samples nothing in its place.
    bool hasNoMainTextureVariant() const { return _noMainTextureVariant; }

    // Internal: the compiled program for the current GL context (null when it failed).
    // `noMainTexture` picks the variant for a material whose main texture is not set (the same
    // program as without it when the shader has no such variant).
    detail::GLProgram* program(bool noMainTexture = false);
    // Internal: the variant that reads each instance's object-to-world and normal matrices from
    // vertex attributes instead of uniforms (null when it failed: the caller draws one by one).
    detail::GLProgram* instancedProgram(bool noMainTexture = false);

private:
    std::string _source;
    std::vector<std::string> _sourceFiles;
    std::vector<ShaderProperty> _properties;
    ShaderState _state;
    bool _noMainTextureVariant = false;
    // One program per variant (instanced: bit 0, no main texture: bit 1), made on first use in
    // each GL context.
    struct Variant {
        std::unique_ptr<detail::GLProgram> program;
        bool failed = false;
        unsigned generation = 0;
    };
    Variant _variants[4];
    detail::GLProgram* VariantProgram(int index);
};

}  // namespace platform
