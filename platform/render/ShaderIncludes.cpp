/*
 * Flattens a shader and its includes into one text, with the list of files it came from. Expand
 * starts ExpandFile on the shader; that copies ordinary lines through and calls itself for each
 * include, and all levels share one Expansion. The #line directives number files by their place in
 * Result::files, so the text and that list belong together. Reading is left to the Reader passed
 * in, and FolderReader makes one that maps names to files on disk.
 */
#include "platform/render/ShaderIncludes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

// Includes are expanded on the CPU when the shader loads rather than left to the GL compiler:
// GLSL ES has no #include, and a missing file should fail the load with the file and the line,
// not the first draw. Include-once was rejected: the two stages are one text compiled twice, so
// a file included in each stage's section must appear in both.

namespace platform {
namespace {

namespace fs = std::filesystem;

// Shared by all levels of one expansion. Both references belong to the caller, so this must not
// outlive the Expand call.
struct Expansion {
    const ShaderIncludes::Reader& read;
    ShaderIncludes::Result& out;
    std::vector<std::string> stack;  // the files being expanded, outermost first
};

// A blank line gives line.size() rather than npos, because the callers pass the result to compare,
// which throws on a position past the end.
std::size_t FirstNonBlank(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t\r");
    return i == std::string::npos ? line.size() : i;
}

bool StartsWithDirective(const std::string& line, std::size_t at, const char* directive) {
    const std::size_t n = std::char_traits<char>::length(directive);
    if (line.compare(at, n, directive) != 0)
        return false;
    // The word must end here, so "#includes" is not taken for "#include".
    return at + n == line.size() || line[at + n] == ' ' || line[at + n] == '\t' || line[at + n] == '\r';
}

// The quoted name of an #include line; false when the line is not `#include "name"` with at most a
// trailing // comment.
bool IncludeName(const std::string& line, std::size_t at, std::string& name) {
    std::size_t open = line.find_first_not_of(" \t", at + 8);
    if (open == std::string::npos || line[open] != '"')
        return false;
    std::size_t close = line.find('"', open + 1);
    if (close == std::string::npos || close == open + 1)
        return false;
    std::size_t rest = line.find_first_not_of(" \t\r", close + 1);
    if (rest != std::string::npos && line.compare(rest, 2, "//") != 0)
        return false;
    name = line.substr(open + 1, close - open - 1);
    return true;
}

std::string Chain(const std::vector<std::string>& stack, const std::string& last) {
    std::string chain;
    for (const std::string& f : stack)
        chain += f + " -> ";
    return chain + last;
}

// Numbers follow first appearance: the shader is entered before anything else and gets 0, and a
// file included twice keeps its first number.
int SourceNumber(ShaderIncludes::Result& out, const std::string& file) {
    auto it = std::find(out.files.begin(), out.files.end(), file);
    if (it != out.files.end())
        return static_cast<int>(it - out.files.begin());
    out.files.push_back(file);
    return static_cast<int>(out.files.size() - 1);
}

bool ExpandFile(Expansion& x, const std::string& file, const std::string& text, std::string& error) {
    const int self = SourceNumber(x.out, file);
    // Must be read before the push: the stack is empty only when the shader itself is entered.
    const bool isInclude = !x.stack.empty();
    x.stack.push_back(file);
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        const std::size_t at = FirstNonBlank(line);
        if (isInclude && StartsWithDirective(line, at, "#pragma"))
            return fail("#pragma lines belong in the shader file, not in an include");
        // Conditionals are not evaluated here, so an #include inside an #ifdef section is expanded
        // whichever stage is compiled later.
        if (!StartsWithDirective(line, at, "#include")) {
            x.out.text += line;
            x.out.text += '\n';
            // Measured on the shared output, so it counts all files expanded so far and not just
            // this one.
            if (x.out.text.size() > ShaderIncludes::kMaxExpandedBytes)
                return fail("the shader grows past " + std::to_string(ShaderIncludes::kMaxExpandedBytes) +
                            " bytes with its includes");
            continue;
        }
        std::string name;
        if (!IncludeName(line, at, name))
            return fail("malformed #include (expected #include \"Folder/File.glsl\")");
        const std::string quoted = "#include \"" + name + "\"";
        if (std::find(x.stack.begin(), x.stack.end(), name) != x.stack.end())
            return fail(quoted + " is cyclic (" + Chain(x.stack, name) + ")");
        // The stack holds the shader as well as the open includes. With a limit of 8, the eighth
        // nested include sees a size of 8 and passes; a ninth sees 9 and is refused.
        if (static_cast<int>(x.stack.size()) > ShaderIncludes::kMaxDepth)
            return fail(quoted + " nests deeper than " + std::to_string(ShaderIncludes::kMaxDepth) +
                        " includes (" + Chain(x.stack, name) + ")");
        std::string included, why;
        if (!x.read(name, included, why))
            return fail(quoted + ": " + why);
        x.out.text += "#line 1 " + std::to_string(SourceNumber(x.out, name)) + "\n";
        std::string inner;
        if (!ExpandFile(x, name, included, inner))
            return fail("in \"" + name + "\", " + inner);
        x.out.text += "#line " + std::to_string(lineNo + 1) + " " + std::to_string(self) + "\n";
    }
    x.stack.pop_back();
    return true;
}

// Compares whole segments, so "a/../b" is caught while "a/..b" passes.
bool HasDotDotSegment(const std::string& name) {
    std::size_t start = 0;
    while (true) {
        std::size_t slash = name.find('/', start);
        if (name.compare(start, slash == std::string::npos ? std::string::npos : slash - start, "..") == 0)
            return true;
        if (slash == std::string::npos)
            return false;
        start = slash + 1;
    }
}

}  // namespace

bool ShaderIncludes::Expand(const std::string& shaderFile, const std::string& source, const Reader& read,
                            Result& out, std::string& error) {
    out = Result{};
    Expansion x{read, out, {}};
    if (ExpandFile(x, shaderFile, source, error))
        return true;
    // Drops the partial text, so a failed call leaves `out` empty.
    out = Result{};
    return false;
}

ShaderIncludes::Reader ShaderIncludes::FolderReader(const std::string& shaderFolder) {
    return [shaderFolder](const std::string& name, std::string& text, std::string& error) {
        if (name.empty()) {
            error = "empty include name";
            return false;
        }
        if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) {
            error = "names use '/' between folders and no control characters";
            return false;
        }
        if (name[0] == '/' || (name.size() > 1 && name[1] == ':')) {
            error = "absolute paths are not allowed; name the file relative to the shader folder";
            return false;
        }
        if (HasDotDotSegment(name)) {
            error = "'..' segments are not allowed; includes stay inside the shader folder";
            return false;
        }
        std::error_code ec;
        const fs::path base = fs::weakly_canonical(fs::path(shaderFolder), ec);
        if (ec) {
            error = "the shader folder " + shaderFolder + " cannot be resolved";
            return false;
        }
        // Resolves symbolic links before the comparison below, so a link that leads out of the
        // folder is judged by its target. A missing file resolves too, and gets its own message
        // further down.
        const fs::path full = fs::weakly_canonical(base / name, ec);
        const std::string b = base.string(), f = full.string();
        // The separator after the prefix matters: with the base /res/Shaders, the path
        // /res/ShadersOld/a.glsl has the same prefix but an 'O' in that place.
        if (ec || f.size() <= b.size() || f.compare(0, b.size(), b) != 0 || f[b.size()] != '/') {
            error = "it resolves outside the shader folder";
            return false;
        }
        std::ifstream in;
        if (fs::is_regular_file(full, ec))
            in.open(full, std::ios::binary);
        if (!in.is_open()) {
            error = "no such file in the shader folder (" + f + ")";
            return false;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        text = ss.str();
        return true;
    };
}

}  // namespace platform
