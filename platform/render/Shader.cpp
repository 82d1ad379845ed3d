#include "platform/render/Shader.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <unordered_map>

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/render/GLProgram.h"
#include "platform/render/ProgramCache.h"
#include "platform/render/RenderDevice.h"

// Render state and property defaults sit in #pragma lines of the GLSL file itself rather than in a
// separate description file, so one file is the whole shader and cannot drift from its source.

namespace platform {
namespace {

// `names` is indexed by id and `byName` is its inverse. The empty string at index 0 makes the
// first real id 1 and gives IdToName something to return for an unknown id.
struct PropertyIds {
    std::unordered_map<std::string, int> byName;
    std::vector<std::string> names{""};
};
PropertyIds& Ids() {
    static auto* ids = new PropertyIds();
    return *ids;
}

// Build looks these sg_ names up one by one and leaves them out of the material uniforms, so a
// uniform added here needs its own lookup there.
const char* kCommonPrelude =
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "uniform mat4 sg_ObjectToWorld;\n"
    "uniform mat4 sg_MatrixVP;\n"
    "uniform mat3 sg_NormalMatrix;\n"
    "uniform vec3 sg_LightDir;\n"
    "uniform vec4 sg_LightColor;\n"
    "uniform vec4 sg_Ambient;\n"
    "uniform vec3 sg_CameraPos;\n"
    "uniform vec4 sg_Time;\n";
// These attributes take locations 0 to 3. In the instanced prelude a mat4 takes one location per
// column, 4 to 7, so the mat3 starts at 8 and ends at 10. The vertex arrays must use the same
// numbers.
const char* kVertexPrelude =
    "layout(location = 0) in vec3 a_Position;\n"
    "layout(location = 1) in vec3 a_Normal;\n"
    "layout(location = 2) in vec2 a_UV;\n"
    "layout(location = 3) in vec4 a_Color;\n";
// Shader text names the per-object matrices as ever; in this variant they are the instance's.
const char* kInstancedVertexPrelude =
    "#define SG_INSTANCED 1\n"
    "layout(location = 4) in mat4 sg_InstanceObjectToWorld;\n"
    "layout(location = 8) in mat3 sg_InstanceNormalMatrix;\n"
    "#define sg_ObjectToWorld sg_InstanceObjectToWorld\n"
    "#define sg_NormalMatrix sg_InstanceNormalMatrix\n";

// Splits on any run of whitespace, so indentation and the carriage return of a Windows line ending
// do not show up in the words.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

bool ParseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The whole word must be used up: "1.5" passes and "1.5x" does not. An empty string would also
    // leave `end` at the terminator, hence the last test.
    return end && *end == '\0' && !s.empty();
}

// Pragma lines become blank lines, so compiler messages keep the file's line numbers.
std::string StripPragmas(const std::string& source) {
    std::string out;
    std::istringstream in(source);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t first = line.find_first_not_of(" \t");
        // Only the text of the line goes; the newline is added below as for any other line.
        if (first != std::string::npos && line.compare(first, 7, "#pragma") == 0)
            line.clear();
        out += line;
        out += '\n';
    }
    return out;
}

// Returns 0 with the reason in `error` when the stage does not compile, and deletes the shader
// object first, so the caller has nothing to free.
GLuint CompileStage(GLenum stage, const std::string& text, std::string& error) {
    GLuint s = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The driver's name for the cache key, and whether it can hand out program binaries at all; asked
// once per context.
struct DriverInfo {
    // The generation of the context that was asked; a different one makes Driver() ask again.
    unsigned generation = 0;
    bool known = false;
    bool binaries = false;
    std::string id;
};

const DriverInfo& Driver() {
    static DriverInfo info;
    if (info.known && info.generation == RenderDevice::generation())
        return info;
    info.known = true;
    info.generation = RenderDevice::generation();
    auto text = [](GLenum what) {
        const auto* s = reinterpret_cast<const char*>(glGetString(what));
        // glGetString returns null on an error, and a std::string cannot be built from null.
        return std::string(s ? s : "");
    };
    // Part of the cache key, so a binary made by one driver is not looked up under another.
    info.id = text(GL_VENDOR) + "|" + text(GL_RENDERER) + "|" + text(GL_VERSION);
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    info.binaries = formats > 0;
    // Kept apart from `info`, so the message appears once per process even when a new context is
    // asked again.
    static bool told = false;
    if (!info.binaries && ProgramCache::enabled() && !told) {
        Log::Info("[Render] program cache off: the driver offers no program binary formats");
        told = true;
    }
    return info;
}

// "" when programs are not cached.
std::string CachePathFor(const std::string& vs, const std::string& fs) {
    // Tested first, so a disabled cache costs no driver queries.
    if (!ProgramCache::enabled())
        return {};
    const DriverInfo& driver = Driver();
    return driver.binaries ? ProgramCache::PathFor(vs, fs, driver.id) : std::string();
}

// A program linked from the file at `path`, or 0 (the caller compiles and stores it again).
GLuint LoadCachedProgram(const std::string& shaderName, const std::string& path) {
    ProgramCache::Entry entry;
    std::string why;
    if (!ProgramCache::Read(path, entry, why)) {
        // An empty reason means there is simply no entry yet, which is not worth a message; a
        // reason means an entry was there but could not be used.
        if (!why.empty()) {
            ProgramCache::CountRefused();
            Log::Info(Str("[Render] program cache: '", path, "' refused (", why, "); compiling '", shaderName,
                          "' again"));
        }
        return 0;
    }
    GLuint program = glCreateProgram();
    // Takes the place of compiling and linking. The driver may turn the binary down, and the link
    // status is where that shows.
    glProgramBinary(program, static_cast<GLenum>(entry.format), entry.binary.data(),
                    static_cast<GLsizei>(entry.binary.size()));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // A refused binary leaves an error behind (an unknown format is GL_INVALID_ENUM).
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // A refusal is not an error for the shader: returning 0 sends Build on to compile from source,
    // and the new binary is stored under the same path.
    if (!ok) {
        glDeleteProgram(program);
        ProgramCache::CountRefused();
        Log::Info(Str("[Render] program cache: the driver refused the binary in '", path, "'; compiling '",
                      shaderName, "' again"));
        return 0;
    }
    return program;
}

}  // namespace

int Shader::PropertyToID(const std::string& name) {
    PropertyIds& ids = Ids();
    auto it = ids.byName.find(name);
    if (it != ids.byName.end())
        return it->second;
    // The next id is the current length of `names`: 1 for the first name, 2 for the second. Ids
    // follow the order of first request and can differ between runs, so save names, not ids.
    int id = static_cast<int>(ids.names.size());
    ids.names.push_back(name);
    ids.byName.emplace(name, id);
    return id;
}

// An id out of range gives the empty string. The reference points into a vector that PropertyToID
// may grow, so copy the string to keep it past the next new name.
const std::string& Shader::IdToName(int id) {
    PropertyIds& ids = Ids();
    if (id <= 0 || id >= static_cast<int>(ids.names.size()))
        return ids.names[0];
    return ids.names[static_cast<std::size_t>(id)];
}

Shader::Shader() = default;
Shader::~Shader() = default;

void RegisterRenderLoaders();

Ref<Shader> Shader::Find(const std::string& name) {
    // A static initialiser runs once, so the first Find registers the loaders even when
    // RegisterRenderTypes has not run yet.
    static const bool loaders = (RegisterRenderLoaders(), true);
    (void)loaders;
    if (name.empty()) {
        Log::Error("[Render] Shader::Find: empty shader name");
        return {};
    }
    return Resources::Load<Shader>("Shaders/" + name);
}

// When a name is declared twice, the first declaration wins. The pointer goes into `_properties`
// and is good until the next Parse.
const ShaderProperty* Shader::FindProperty(int id) const {
    for (auto& p : _properties)
        if (p.id == id)
            return &p;
    return nullptr;
}

bool Shader::Parse(const std::string& shaderName, const std::string& source, std::string& error) {
    _source = source;
    // A plain text search: a shader that mentions the keyword gets a separate program for drawing
    // without a main texture. For the rest, program(true) and program(false) share one.
    _noMainTextureVariant = source.find("SG_NO_MAIN_TEXTURE") != std::string::npos;
    _properties.clear();
    _state = ShaderState{};
    if (source.find("VERTEX") == std::string::npos || source.find("FRAGMENT") == std::string::npos) {
        error = "needs both an #ifdef VERTEX and an #ifdef FRAGMENT section";
        return false;
    }
    std::istringstream in(source);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::vector<std::string> w = Words(line);
        if (w.size() >= 2 && w[0] == "#line") {
            // Left by include expansion: the next line is this line of the shader file again.
            lineNo = static_cast<int>(std::strtol(w[1].c_str(), nullptr, 10)) - 1;
            continue;
        }
        if (w.size() < 2 || w[0] != "#pragma")
            continue;
        const std::string& key = w[1];
        // Leaves `out` alone on a bad word, and on failure `error` is already set, so callers just
        // return false.
        auto onOff = [&](bool& out) {
            if (w.size() != 3 || (w[2] != "on" && w[2] != "off"))
                return fail("#pragma " + key + " takes on or off");
            out = w[2] == "on";
            return true;
        };
        if (key == "queue") {
            if (w.size() != 3)
                return fail("#pragma queue takes one value");
            static const std::unordered_map<std::string, int> named{{"Background", RenderQueue::Background},
                                                                    {"Geometry", RenderQueue::Geometry},
                                                                    {"AlphaTest", RenderQueue::AlphaTest},
                                                                    {"Transparent", RenderQueue::Transparent},
                                                                    {"Overlay", RenderQueue::Overlay}};
            // A queue may also be given as a number, read as a float and cut to a whole one:
            // 2450.7 becomes 2450. Named queues are looked up first.
            float f = 0;
            if (auto it = named.find(w[2]); it != named.end()) {
                _state.queue = it->second;
            } else if (ParseFloat(w[2], f)) {
                _state.queue = static_cast<int>(f);
            } else {
                return fail("unknown queue '" + w[2] + "'");
            }
        } else if (key == "blend") {
            if (w.size() != 3)
                return fail("#pragma blend takes off, alpha or add");
            if (w[2] == "off") {
                _state.blend = BlendMode::Off;
            } else if (w[2] == "alpha") {
                _state.blend = BlendMode::Alpha;
            } else if (w[2] == "add") {
                _state.blend = BlendMode::Additive;
            } else {
                return fail("unknown blend '" + w[2] + "'");
            }
        } else if (key == "cull") {
            if (w.size() != 3)
                return fail("#pragma cull takes back, front or off");
            if (w[2] == "back") {
                _state.cull = CullMode::Back;
            } else if (w[2] == "front") {
                _state.cull = CullMode::Front;
            } else if (w[2] == "off") {
                _state.cull = CullMode::Off;
            } else {
                return fail("unknown cull '" + w[2] + "'");
            }
        } else if (key == "zwrite") {
            if (!onOff(_state.zWrite))
                return false;
        } else if (key == "ztest") {
            if (!onOff(_state.zTest))
                return false;
        } else if (key == "property") {
            if (w.size() < 4)
                return fail("#pragma property NAME TYPE DEFAULT...");
            ShaderProperty p;
            p.name = w[2];
            p.id = PropertyToID(p.name);
            const std::string& type = w[3];
            // How many default numbers the type requires. It stays 0 for a texture, whose default
            // is an optional name instead.
            std::size_t need = 0;
            if (type == "color") {
                p.type = ShaderPropertyType::Color;
                need = 4;
            } else if (type == "vector") {
                p.type = ShaderPropertyType::Vector;
                need = 4;
            } else if (type == "float") {
                p.type = ShaderPropertyType::Float;
                need = 1;
            } else if (type == "texture") {
                p.type = ShaderPropertyType::Texture;
                p.defaultTexture = w.size() > 4 ? w[4] : "white";
                if (p.defaultTexture != "white" && p.defaultTexture != "black" &&
                    p.defaultTexture != "gray" && p.defaultTexture != "bump")
                    return fail("unknown default texture '" + p.defaultTexture + "'");
            } else {
                return fail("unknown property type '" + type + "'");
            }
            if (need) {
                if (w.size() != 4 + need)
                    return fail("property " + p.name + " needs " + std::to_string(need) +
                                " default value(s)");
                // Defaults are written from x onwards, so a float fills x alone and a colour fills
                // all four components in order.
                float* dst = &p.defaultValue.x;
                for (std::size_t i = 0; i < need; ++i)
                    if (!ParseFloat(w[4 + i], dst[i]))
                        return fail("property " + p.name + ": '" + w[4 + i] + "' is not a number");
            }
            _properties.push_back(std::move(p));
        } else {
            return fail("unknown #pragma '" + key + "'");
        }
    }
    // Set last, so a shader that fails to parse does not take the name.
    name(shaderName);
    return true;
}

detail::GLProgram* Shader::program(bool noMainTexture) {
    // The variant index is two bits: 1 for instanced and 2 for no main texture. That gives 0 for
    // the plain program, 1 for instanced, 2 for no main texture and 3 for both.
    return VariantProgram(noMainTexture && _noMainTextureVariant ? 2 : 0);
}

detail::GLProgram* Shader::instancedProgram(bool noMainTexture) {
    return VariantProgram(noMainTexture && _noMainTextureVariant ? 3 : 1);
}

// Builds a variant at most once per context and remembers the outcome, good or bad. Null means
// this variant cannot be drawn with; for an instanced one that is a warning only, as the plain
// variant is built separately.
detail::GLProgram* Shader::VariantProgram(int index) {
    Variant& v = _variants[index];
    const unsigned gen = RenderDevice::generation();
    // A failed build is remembered too; otherwise each draw would compile the shader and log the
    // error again. A new generation gives it another try.
    if (v.generation == gen && (v.program || v.failed))
        return v.program.get();
    // The old program carries its own generation, so its destructor makes no GL call when its
    // context is gone.
    v.program.reset();
    v.generation = gen;
    v.failed = false;
    const bool instanced = (index & 1) != 0;
    auto p = std::make_unique<detail::GLProgram>();
    std::string error;
    if (!p->Build(name(), _source, error, instanced, (index & 2) != 0)) {
        v.failed = true;
        if (instanced) {
            // Not an error of the shader's own: it still draws, one call per renderer.
            Log::Warning(Str("[Render] shader '", name(), "' has no instanced variant: ", error));
            return nullptr;
        }
        std::string files;
        // Entry 0 is the shader file itself, so the list starts at 1. With two includes it reads "
        // (source 1 is a.glsl, source 2 is b.glsl)", matching the source numbers in the driver's
        // message.
        for (std::size_t i = 1; i < _sourceFiles.size(); ++i)
            files += Str(i == 1 ? " (source " : ", source ", i, " is ", _sourceFiles[i]);
        if (!files.empty())
            files += ")";
        Log::Error(Str("[Render] shader '", name(), "' does not compile", files, ": ", error));
        return nullptr;
    }
    v.program = std::move(p);
    return v.program.get();
}

namespace detail {

GLProgram::~GLProgram() {
    // After a context change the number may belong to another program, so it is deleted only in
    // the generation that made it.
    if (program && generation == RenderDevice::generation() && RenderDevice::Begin())
        glDeleteProgram(program);
}

// Leaves a linked program in `program`, or 0 there with the reason in `error`. Stages compile in
// order, so a broken vertex stage hides errors in the fragment stage until it is fixed.
bool GLProgram::CompileAndLink(const std::string& vs, const std::string& fs, bool retrievable,
                               std::string& error) {
    GLuint v = CompileStage(GL_VERTEX_SHADER, vs, error);
    if (!v)
        return false;
    GLuint f = CompileStage(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    program = glCreateProgram();
    // The hint takes effect at the next link, so it must be set before glLinkProgram. It is asked
    // for only when the binary will be stored.
    if (retrievable)
        glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it when the program goes. That is why
    // this can be done before the link status is known.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(program);
        program = 0;
        return false;
    }
    return true;
}

// Saves the linked binary for later runs. Failing to do so is logged and nothing more, since the
// program in memory works either way.
void GLProgram::StoreProgram(const std::string& path) const {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    ProgramCache::Entry entry;
    entry.binary.resize(static_cast<std::size_t>(std::max(length, 0)));
    GLsizei written = 0;
    GLenum format = 0;
    if (length > 0)
        glGetProgramBinary(program, length, &written, &format, entry.binary.data());
    // The driver may write fewer bytes than it announced, so the buffer is cut to what was
    // written. An empty buffer then means that there was no binary.
    entry.binary.resize(static_cast<std::size_t>(std::max(written, 0)));
    entry.format = format;
    std::string why;
    if (entry.binary.empty()) {
        why = "the driver gave no binary";
    } else if (ProgramCache::Write(path, entry, why)) {
        ProgramCache::CountStored();
        return;
    }
    // Once a folder: one that cannot be written would say the same for every program.
    static std::string toldFor;
    if (toldFor != ProgramCache::folder())
        Log::Info(Str("[Render] program cache: cannot keep '", path, "': ", why));
    toldFor = ProgramCache::folder();
}

// Fills in the program, the locations of the built-in uniforms and the list of material uniforms.
// False means that neither the cache nor a compile gave a program, with the reason in `error`.
bool GLProgram::Build(const std::string& shaderName, const std::string& source, std::string& error,
                      bool instanced, bool noMainTexture) {
    std::string body = StripPragmas(source);
    const char* keywords = noMainTexture ? "#define SG_NO_MAIN_TEXTURE 1\n" : "";
    std::string vs = std::string("#version 300 es\n#define VERTEX 1\n") + keywords + kCommonPrelude +
                     kVertexPrelude + (instanced ? kInstancedVertexPrelude : "") + "#line 1\n" + body;
    std::string fs =
        std::string("#version 300 es\n#define FRAGMENT 1\n") + keywords + kCommonPrelude + "#line 1\n" + body;
    // Made from the finished texts, so a change to a prelude or a variant keyword counts as a
    // change to the shader.
    const std::string cachePath = CachePathFor(vs, fs);
    program = cachePath.empty() ? 0 : LoadCachedProgram(shaderName, cachePath);
    // Set before anything can fail, so the destructor can tell which context a program belongs to.
    generation = RenderDevice::generation();
    if (program) {
        ProgramCache::CountLoaded();
    } else {
        if (!CompileAndLink(vs, fs, !cachePath.empty(), error))
            return false;
        ProgramCache::CountCompiled();
        if (!cachePath.empty())
            StoreProgram(cachePath);
    }
    // From here on, cached and freshly compiled programs are treated alike. A uniform the shader
    // does not use gives -1, and glUniform calls silently ignore that location.
    objectToWorld = glGetUniformLocation(program, "sg_ObjectToWorld");
    matrixVP = glGetUniformLocation(program, "sg_MatrixVP");
    normalMatrix = glGetUniformLocation(program, "sg_NormalMatrix");
    lightDir = glGetUniformLocation(program, "sg_LightDir");
    lightColor = glGetUniformLocation(program, "sg_LightColor");
    ambient = glGetUniformLocation(program, "sg_Ambient");
    cameraPos = glGetUniformLocation(program, "sg_CameraPos");
    time = glGetUniformLocation(program, "sg_Time");
    flatColor = glGetUniformLocation(program, "sg_FlatColor");
    // An attribute that the linked program does not read is not active and gives -1.
    readsUv = glGetAttribLocation(program, "a_UV") >= 0;

    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    // glUniform1i writes to the program in use, so it must be current while the samplers are given
    // their units.
    glUseProgram(program);
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        char nameBuf[256] = {0};
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof(nameBuf) - 1, &len, &size, &type, nameBuf);
        std::string uname(nameBuf, static_cast<std::size_t>(len));
        // Built-in uniforms are not material properties and were looked up above.
        if (uname.compare(0, 3, "sg_") == 0)
            continue;
        Uniform u;
        u.location = glGetUniformLocation(program, uname.c_str());
        u.type = type;
        // "_MainTex_ST" is stored under the id of "_MainTex" and flagged, so a texture's scale and
        // offset are found by the texture's own id. The length test keeps a uniform named just
        // "_ST" from becoming an empty name.
        if (uname.size() > 3 && uname.compare(uname.size() - 3, 3, "_ST") == 0) {
            u.isTextureST = true;
            u.id = Shader::PropertyToID(uname.substr(0, uname.size() - 3));
        } else {
            u.id = Shader::PropertyToID(uname);
        }
        if (type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_SHADOW) {
            // Units count up from 0 over the samplers alone: the first gets 0 and the second 1,
            // whatever other uniforms lie between them. The value stays with the program, so
            // drawing only has to bind each texture to its `unit`.
            u.unit = nextUnit++;
            glUniform1i(u.location, u.unit);
        }
        uniforms.push_back(u);
    }
    glUseProgram(0);
    return true;
}

}  // namespace detail
}  // namespace platform
