#pragma once
// Internal to the render module: a linked GL program with the locations the draw code sets.

#include <string>
#include <vector>

#include "platform/render/GL.h"
#include "platform/render/Shader.h"

namespace platform::detail {

struct GLProgram {
    GLuint program = 0;
    unsigned generation = 0;
    GLint objectToWorld = -1, matrixVP = -1, normalMatrix = -1, lightDir = -1, lightColor = -1, ambient = -1,
          cameraPos = -1, time = -1, flatColor = -1;
    struct Uniform {
        int id = 0;  // the property (for "_X_ST": the texture X)
        GLint location = -1;
        GLenum type = 0;
        int unit = -1;  // samplers
        bool isTextureST = false;
    };
    std::vector<Uniform> uniforms;
    // Whether the vertex stage reads a_UV (a driver drops an input nothing uses).
    bool readsUv = true;

    ~GLProgram();
    // Vertex attribute locations of the instanced variant: a mat4 (four columns) and a mat3.
    static constexpr GLuint kInstanceModelLocation = 4;
    static constexpr GLuint kInstanceNormalLocation = 8;
    static constexpr int kInstanceFloats = 16 + 9;

    // Compiles and links both stages of `shader`; false with `error` set. `instanced` builds the
    // variant whose per-object matrices are instance attributes; `noMainTexture` defines
    // SG_NO_MAIN_TEXTURE. A program linked from the program cache when it holds this one
    // (ProgramCache).
    bool Build(const std::string& shaderName, const std::string& source, std::string& error,
               bool instanced = false, bool noMainTexture = false);

private:
    bool CompileAndLink(const std::string& vs, const std::string& fs, bool retrievable, std::string& error);
    void StoreProgram(const std::string& path) const;
};

}  // namespace platform::detail
