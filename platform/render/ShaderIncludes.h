#pragma once
// `#include "Engine/Common.glsl"` lines of a shader file, replaced by the named file's text before
// the shader is parsed. Names are relative to the shader folder (resources/Shaders) and may not
// leave it. Includes nest up to kMaxDepth; a file that includes itself, directly or through
// others, is refused. An include may not hold #pragma lines: render state and property defaults
// belong to the shader file. A file may be included more than once (once per stage, say); shared
// files that must not repeat guard themselves with #ifndef.

#include <functional>
#include <string>
#include <vector>

namespace platform {

class ShaderIncludes {
public:
    static constexpr int kMaxDepth = 8;
    // Past this the expansion is refused: repeated includes could otherwise grow without bound.
    static constexpr std::size_t kMaxExpandedBytes = 1 << 20;

    // The text of an include by its name; false with `error` set (the reason) when it cannot.
    using Reader = std::function<bool(const std::string& name, std::string& text, std::string& error)>;

    struct Result {
        std::string text;
        // Source-string numbers of the #line directives in `text`: [0] is the shader file itself.
        std::vector<std::string> files;
    };

    // Expands every include of `source`, the text of `shaderFile` ("App/GateWall.glsl"). #line
    // directives keep the compiler's line numbers those of each file. False with `error` naming
    // the line of each file on the way to the include that failed, and why.
    static bool Expand(const std::string& shaderFile, const std::string& source, const Reader& read,
                       Result& out, std::string& error);

    // Reads includes from files under `shaderFolder`; refuses absolute names, '..' segments and
    // anything that resolves outside the folder.
    static Reader FolderReader(const std::string& shaderFolder);
};

}  // namespace platform
