/*
 * Registers the render enums and components with TypeRegistry and the asset loaders with
 * Resources, and implements the loaders for shaders, PNG textures and JSON materials. A loader
 * returns the new object, or null with a reason in `error` when the file is at fault. Loading a
 * material asks Resources for its shader and textures in turn, so one material load can run the
 * other two loaders as well. The first problem found ends the load, and no half-filled material is
 * returned.
 */
#include <stb_image.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/assets/FieldReader.h"
#include "platform/assets/ReadFile.h"
#include "platform/assets/Resources.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshAsset.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/ShaderIncludes.h"
#include "platform/render/StaticBatch.h"
#include "platform/render/Texture2D.h"

// Materials are JSON files of their own shape ({"type": "Material", "shader": ..., "properties":
// {...}}) rather than registered data assets: their properties are an open set named by the
// shader, which a fixed field list cannot describe.

namespace platform {
namespace {

using Json = nlohmann::json;

std::unique_ptr<Object> LoadShader(const std::string& file, const std::string& assetPath,
                                   std::string& error) {
    std::string text, why;
    if (!ReadFile(file, text, why)) {
        error = file + ": " + why;
        return nullptr;
    }
    auto shader = std::make_unique<Shader>();
    // The 8 is the length of "Shaders/": "Shaders/Engine/Lit" becomes "Engine/Lit", the name
    // Shader::Find takes. A path outside that folder is kept whole.
    std::string name = assetPath.compare(0, 8, "Shaders/") == 0 ? assetPath.substr(8) : assetPath;
    ShaderIncludes::Result expanded;
    const ShaderIncludes::Reader includes = ShaderIncludes::FolderReader(Resources::root() + "/Shaders");
    if (!ShaderIncludes::Expand(name + ".glsl", text, includes, expanded, why) ||
        !shader->Parse(name, expanded.text, why)) {
        error = file + ": " + why;
        return nullptr;
    }
    // Kept so that a compile error can name the file behind each source number in the driver's
    // message.
    shader->sourceFiles(std::move(expanded.files));
    return shader;
}

std::unique_ptr<Object> LoadPng(const std::string& file, const std::string& assetPath, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);  // textures keep the bottom row first
    // The last argument makes stb_image deliver four bytes per pixel whatever the file holds,
    // while `channels` still reports the file's own count.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = file + ": not a readable PNG (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    // Two channels are grey with alpha and four are RGBA, so those files keep an alpha format.
    // Files with one or three channels have no alpha and become RGB24.
    auto tex = std::make_unique<Texture2D>(
        w, h, channels == 4 || channels == 2 ? TextureFormat::RGBA32 : TextureFormat::RGB24, true);
    // Widened before multiplying, so the product is not computed in int. A 2x3 image gives 6
    // pixels, and the copy below moves 24 bytes, which relies on Color32 being exactly four bytes
    // in r, g, b, a order.
    std::vector<Color32> px(static_cast<std::size_t>(w) * h);
    std::memcpy(px.data(), data, px.size() * 4);
    stbi_image_free(data);
    tex->SetPixels32(px);
    tex->Apply();
    (void)assetPath;
    return tex;
}

// Tells two kinds of null apart: a file that is not a material gives null with `error` left alone,
// while a faulty material goes through `fail`, which names the file and the reason.
std::unique_ptr<Object> LoadMaterial(const std::string& file, const std::string& assetPath,
                                     std::string& error) {
    std::string text, reason;
    if (!ReadFile(file, text, reason))
        return nullptr;
    // With the third argument false, malformed JSON gives a discarded value instead of throwing.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("type") || doc["type"] != "Material")
        return nullptr;  // not a material
    auto fail = [&](const std::string& why) -> std::unique_ptr<Object> {
        error = file + ": " + why;
        return nullptr;
    };
    // The order of the tests matters: get<std::string>() throws on a value of another type, so
    // is_string() has to come first.
    if (!doc.contains("shader") || !doc["shader"].is_string() || doc["shader"].get<std::string>().empty())
        return fail("a material needs a \"shader\" name");
    // Loaded here rather than through Shader::Find, so that the reason joins this one error line.
    const std::string shaderName = doc["shader"].get<std::string>();
    // `reason` is still empty when the asset was found but is not a Shader; the message below then
    // says "not a shader".
    Ref<Shader> shader = Resources::LoadAsset("Shaders/" + shaderName, typeid(Shader), reason).As<Shader>();
    if (!shader)
        return fail("shader '" + shaderName + "' could not be loaded (" +
                    (reason.empty() ? "not a shader" : reason) + ")");
    auto mat = std::make_unique<Material>(shader);
    mat->name(assetPath);
    if (doc.contains("renderQueue")) {
        if (!doc["renderQueue"].is_number_integer())
            return fail("\"renderQueue\" must be a whole number");
        mat->renderQueue(doc["renderQueue"].get<int>());
    }
    if (doc.contains("properties")) {
        const Json& props = doc["properties"];
        if (!props.is_object())
            return fail("\"properties\" must be an object");
        for (auto it = props.begin(); it != props.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            // Any key gets an id, whether or not the shader declares it. The declaration matters
            // only for telling a vector from a colour.
            int id = Shader::PropertyToID(key);
            const ShaderProperty* declared = shader->FindProperty(id);
            // Alpha starts at 1 for arrays of three: [0.2, 0.4, 0.6] becomes (0.2, 0.4, 0.6, 1). A
            // fourth number replaces it.
            float f[4] = {0, 0, 0, 1};
            if (v.is_number()) {
                mat->SetFloat(id, v.get<float>());
            } else if (v.is_array() && (v.size() == 3 || v.size() == 4) &&
                       FieldReader::TryNumbers(v, f, v.size())) {
                // An array goes to SetVector only when the shader declares the property as a
                // vector; an undeclared one is stored as a colour. An array of another length, or
                // one holding something other than numbers, falls through to the error at the end.
                if (declared && declared->type == ShaderPropertyType::Vector) {
                    mat->SetVector(id, {f[0], f[1], f[2], f[3]});
                } else {
                    mat->SetColor(id, {f[0], f[1], f[2], f[3]});
                }
            } else if (v.is_object() && v.contains("texture")) {
                if (!v["texture"].is_string())
                    return fail("property '" + key + "': \"texture\" must be a store path");
                std::string texPath = v["texture"].get<std::string>();
                Ref<Texture2D> tex = Resources::LoadAsset(texPath, typeid(Texture2D), reason).As<Texture2D>();
                if (!tex)
                    return fail("property '" + key + "': texture '" + texPath + "' could not be loaded (" +
                                (reason.empty() ? "not a texture" : reason) + ")");
                mat->SetTexture(id, tex);
                float two[2];
                // "scale" and "offset" are optional and separate; leaving one out keeps what the
                // material already has for it.
                if (v.contains("scale")) {
                    if (!FieldReader::TryNumbers(v["scale"], two, 2))
                        return fail("property '" + key + "': \"scale\" must be [u, v]");
                    mat->SetTextureScale(id, {two[0], two[1]});
                }
                if (v.contains("offset")) {
                    if (!FieldReader::TryNumbers(v["offset"], two, 2))
                        return fail("property '" + key + "': \"offset\" must be [u, v]");
                    mat->SetTextureOffset(id, {two[0], two[1]});
                }
            } else {
                return fail("property '" + key +
                            "': expected a number, [r, g, b(, a)] or {\"texture\": path}");
            }
        }
    }
    return mat;
}

}  // namespace

// Declared outside the unnamed namespace because Shader.cpp declares and calls it too.
void RegisterRenderLoaders();

// Render components and assets are registered here.
void RegisterRenderTypes() {
    TypeRegistry::RegisterEnum<PrimitiveType>({{"Sphere", PrimitiveType::Sphere},
                                               {"Capsule", PrimitiveType::Capsule},
                                               {"Cylinder", PrimitiveType::Cylinder},
                                               {"Cube", PrimitiveType::Cube},
                                               {"Plane", PrimitiveType::Plane},
                                               {"Quad", PrimitiveType::Quad}});
    TypeRegistry::RegisterEnum<CameraClearFlags>({{"SolidColor", CameraClearFlags::SolidColor},
                                                  {"Depth", CameraClearFlags::Depth},
                                                  {"Nothing", CameraClearFlags::Nothing}});
    TypeRegistry::RegisterEnum<DepthTextureMode>(
        {{"None", DepthTextureMode::None}, {"Depth", DepthTextureMode::Depth}});
    TypeRegistry::RegisterEnum<LightType>(
        {{"Directional", LightType::Directional}, {"Spot", LightType::Spot}, {"Point", LightType::Point}});
    TypeRegistry::RegisterComponent<Camera>("Camera");
    TypeRegistry::RegisterComponent<Light>("Light");
    TypeRegistry::RegisterComponent<MeshFilter>("MeshFilter");
    TypeRegistry::RegisterComponent<MeshRenderer>("MeshRenderer");
    TypeRegistry::RegisterComponent<LineRenderer>("LineRenderer");
    TypeRegistry::RegisterComponent<StaticBatch>("StaticBatch");
    RegisterRenderLoaders();
}

// Called from RegisterRenderTypes and also from the first Shader::Find, so it can run twice in one
// process, and registering a loader again must do no harm.
void RegisterRenderLoaders() {
    Resources::RegisterLoader(typeid(Shader), ".glsl", LoadShader);
    Resources::RegisterLoader(typeid(Texture2D), ".png", LoadPng);
    // Materials and meshes share the .json extension and are told apart by the requested type.
    // LoadMaterial also checks the "type" field inside the file.
    Resources::RegisterLoader(typeid(Material), ".json", LoadMaterial);
    Resources::RegisterLoader(typeid(Mesh), ".json", MeshAsset::Load);
}

}  // namespace platform
