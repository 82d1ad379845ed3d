/*
 * Checks how shader files are joined through #include lines, from loading to drawn pixels.
 * TempResources points the resource root at a scratch folder; the tests write shader files there
 * and then load them by name, either through Shader::Find or through a shape's material. The draw
 * tests look at screen colours and compile messages, while the table of failures expects
 * Shader::Find to return nothing and log one error. The last table uses the default resource root
 * instead and checks each listed shader's queue, flattened source and program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/render/Shader.h"
#include "tests/platform/render/RenderFixture.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace sgtest {
namespace {

using namespace platform;
namespace fs = std::filesystem;

// A resource folder of its own for one test, so shader files can be written and broken at will.
class TempResources {
public:
    TempResources() {
        _root = sgtest::TestTempDir("sg-shaders");
        // Clears what an interrupted earlier run may have left, so a stale shader file cannot
        // satisfy an include that should be missing.
        fs::remove_all(_root);
        fs::create_directories(_root / "Shaders");
        Resources::SetRoot(_root.string());
    }
    // The root goes back to the default first, because it is shared by the whole process and later
    // tests, such as the shipped shader ones, load from it.
    ~TempResources() {
        Resources::SetRoot(SG_DEFAULT_RESOURCES);
        std::error_code ec;
        // The error_code overload reports failure through ec and does not throw for filesystem
        // errors, which matters in a destructor.
        fs::remove_all(_root, ec);
    }
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    void Write(const std::string& rel, const std::string& text) const {
        fs::create_directories((_root / rel).parent_path());
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before a shader is looked up.
        std::ofstream(_root / rel) << text;
    }
    const fs::path& root() const { return _root; }

private:
    fs::path _root;
};

// Both stages of a shader whose fragment colour comes from `colourExpression`.
std::string FlatShader(const std::string& beforeStages, const std::string& colourExpression) {
    return "// test shader\n"
           "#pragma cull off\n" +
           beforeStages +
           "#ifdef VERTEX\n"
           "void main() { gl_Position = sg_MatrixVP * (sg_ObjectToWorld * vec4(a_Position, 1.0)); }\n"
           "#endif\n"
           "#ifdef FRAGMENT\n"
           "out vec4 fragColor;\n"
           "void main() { fragColor = " +
           colourExpression +
           "; }\n"
           "#endif\n";
}

class ShaderIncludeDrawTest : public RenderTest {
protected:
    // As a member it is constructed before SetUp runs and destroyed after TearDown, so the scratch
    // root is in place for the whole test body.
    TempResources files;
};

TEST_F(ShaderIncludeDrawTest, NestedIncludesBecomePartOfTheShaderThatDraws) {
    // Green.glsl -> Lib/Tint.glsl -> Lib/Base.glsl; the colour exists only in the innermost file.
    files.Write("Shaders/Test/Lib/Base.glsl", "vec3 BaseGreen() { return vec3(0.0, 1.0, 0.0); }\n");
    // Include paths count from the Shaders folder, not from the including file: Tint.glsl names
    // its neighbour in Lib by the full "Test/Lib/Base.glsl".
    files.Write("Shaders/Test/Lib/Tint.glsl",
                "#include \"Test/Lib/Base.glsl\"\nvec4 Tint() { return vec4(BaseGreen() * 0.5, 1.0); }\n");
    files.Write("Shaders/Test/Green.glsl", FlatShader("#include \"Test/Lib/Tint.glsl\"\n", "Tint()"));
    AddCamera({0, 0, -10}, Color::black(), true);
    AddShape(PrimitiveType::Cube, {0, 0, 0}, Color::white(), "Test/Green");
    Draw();
    // Green 1.0 from Base.glsl times 0.5 in Tint.glsl gives 0.5. The white material colour plays
    // no part, as the shader never reads it.
    EXPECT_TRUE(SameRgb(Color(0, 0.5f, 0), ScreenPixel(32, 32))) << log.Dump();
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
    Ref<Shader> shader = Shader::Find("Test/Green");
    ASSERT_TRUE(shader);
    // The shader file comes first, followed by the includes in the order they are reached.
    EXPECT_EQ(shader->sourceFiles(),
              (std::vector<std::string>{"Test/Green.glsl", "Test/Lib/Tint.glsl", "Test/Lib/Base.glsl"}));
}

TEST_F(ShaderIncludeDrawTest, FileIncludedInEachStageSectionReachesBothStages) {
    // The two stages compile the same text; an include that appeared only once would leave the
    // fragment stage without Half() and nothing would be drawn.
    files.Write("Shaders/Test/Lib/Half.glsl", "float Half() { return 0.5; }\n");
    // Half() * 2.0 is 1, so the vertex stage has to call the included function while the cube
    // keeps its normal size. The fragment stage then shows the same function as 0.5 in red and
    // blue.
    files.Write(
        "Shaders/Test/Both.glsl",
        "#ifdef VERTEX\n"
        "#include \"Test/Lib/Half.glsl\"\n"
        "void main() {\n"
        "    gl_Position = sg_MatrixVP * (sg_ObjectToWorld * vec4(a_Position * (Half() * 2.0), 1.0));\n"
        "}\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "#include \"Test/Lib/Half.glsl\"\n"
        "out vec4 fragColor;\n"
        "void main() { fragColor = vec4(Half(), 0.0, Half(), 1.0); }\n"
        "#endif\n");
    AddCamera({0, 0, -10}, Color::black(), true);
    AddShape(PrimitiveType::Cube, {0, 0, 0}, Color::white(), "Test/Both");
    Draw();
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
    EXPECT_TRUE(SameRgb(Color(0.5f, 0, 0.5f), ScreenPixel(32, 32))) << log.Dump();
}

TEST_F(ShaderIncludeDrawTest, CompileErrorInAnIncludeNamesTheInclude) {
    files.Write("Shaders/Test/Lib/Broken.glsl", "// line 1\nvec4 Oops( { }\n");
    files.Write("Shaders/Test/Broken.glsl", FlatShader("#include \"Test/Lib/Broken.glsl\"\n", "vec4(1.0)"));
    AddCamera({0, 0, -10}, Color::black(), true);
    AddShape(PrimitiveType::Cube, {0, 0, 0}, Color::white(), "Test/Broken");
    Draw();
    EXPECT_TRUE(log.HasError("shader 'Test/Broken' does not compile")) << log.Dump();
    EXPECT_TRUE(log.HasError("source 1 is Test/Lib/Broken.glsl")) << log.Dump();
    // The compiler counts lines in the include from its own first line.
    EXPECT_TRUE(log.HasError("1:2(")) << log.Dump();
    // A shader that does not compile must leave the black background showing; FlatShader's white
    // would appear here if the cube were drawn.
    EXPECT_TRUE(SameRgb(Color::black(), ScreenPixel(32, 32)));
}

// Include failures refuse the shader at load with one error line naming the shader file and the
// include; `fragments` are parts of that line, worked out from the files of the row.
struct IncludeFailure {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // path under Shaders/, text
    std::vector<std::string> fragments;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the row's name on
// failure, not its raw contents.
void PrintTo(const IncludeFailure& c, std::ostream* os) {
    *os << c.name;
}

// Gives one include line for each number from `from` to `to`, both ends included, so Chain(3, 3)
// is the single line for D3.
std::string Chain(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i)
        text += "#include \"Test/Deep/D" + std::to_string(i) + ".glsl\"\n";
    return text;
}

std::vector<std::pair<std::string, std::string>> DeepChain() {
    // Shader -> D1 -> D2 ... -> D9: nine nested includes, one past the limit of eight.
    std::vector<std::pair<std::string, std::string>> files;
    // D9 holds only a newline. It exists and includes nothing, so the depth limit is the one rule
    // this chain breaks and not a missing file or a cycle.
    files.push_back({"Test/X.glsl", FlatShader(Chain(1, 1), "vec4(1.0)")});
    for (int i = 1; i <= 9; ++i)
        files.push_back({"Test/Deep/D" + std::to_string(i) + ".glsl", i < 9 ? Chain(i + 1, i + 1) : "\n"});
    return files;
}

std::vector<std::pair<std::string, std::string>> Oversized() {
    // 300 kB included four times: past the 1 MB cap.
    std::string big;
    // Stops at the first size of at least 307,200 bytes. Three copies come to about 921,600 and
    // stay under the cap, while the fourth brings the total past 1,228,800.
    while (big.size() < 300 * 1024)
        big += "// filler filler filler filler filler filler filler filler filler filler\n";
    const std::string four =
        "#include \"Test/Big.glsl\"\n#include \"Test/Big.glsl\"\n"
        "#include \"Test/Big.glsl\"\n#include \"Test/Big.glsl\"\n";
    return {{"Test/X.glsl", FlatShader(four, "vec4(1.0)")}, {"Test/Big.glsl", big}};
}

// Built on EngineTest and not RenderTest, because these shaders are refused while loading, before
// a frame or a compiled program is needed.
class ShaderIncludeFailureTest : public EngineTest, public ::testing::WithParamInterface<IncludeFailure> {
protected:
    TempResources files;
};

TEST_P(ShaderIncludeFailureTest, ShaderIsRefusedWithOneLineNamingFileAndInclude) {
    const IncludeFailure& c = GetParam();
    // Each row must include a Test/X.glsl: it is the shader looked up below, and writing it also
    // creates the Shaders/Test folder in which the link is placed.
    for (const auto& [path, text] : c.files)
        files.Write("Shaders/" + path, text);
    // The file really exists beside Shaders, so the ".." and link rows are refused for leaving the
    // folder and not for naming something absent.
    files.Write("Outside/Secret.glsl", "vec4 Secret() { return vec4(1.0); }\n");
    std::error_code ec;
    fs::create_directory_symlink(files.root() / "Outside", files.root() / "Shaders" / "Test" / "Link", ec);
    // Without the link, its row would fail with a different message, so the test stops here and
    // gives the system's reason.
    ASSERT_FALSE(ec) << ec.message();

    EXPECT_FALSE(Shader::Find("Test/X")) << c.name;
    // Exactly one line is wanted even when the fault lies in a nested include; a second error for
    // the outer file would fail the row.
    EXPECT_EQ(log.CountErrors(), 1) << c.name << ": " << log.Dump();
    EXPECT_TRUE(log.HasError("Shaders/Test/X.glsl: ")) << c.name << ": " << log.Dump();
    for (const std::string& fragment : c.fragments)
        EXPECT_TRUE(log.HasError(fragment)) << c.name << ": wanted '" << fragment << "' in " << log.Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ShaderIncludeFailureTest,
    ::testing::Values(
        IncludeFailure{"missing",
                       {{"Test/X.glsl", FlatShader("#include \"Test/Nope.glsl\"\n", "vec4(1.0)")}},
                       {"line 3: #include \"Test/Nope.glsl\": no such file in the shader folder"}},
        IncludeFailure{
            "missing_inside_an_include",
            {{"Test/X.glsl", FlatShader("#include \"Test/Lib/Inner.glsl\"\n", "vec4(1.0)")},
             {"Test/Lib/Inner.glsl", "// inner\n#include \"Test/Lib/Gone.glsl\"\n"}},
            {"line 3: in \"Test/Lib/Inner.glsl\", line 2: #include \"Test/Lib/Gone.glsl\": no such "
             "file"}},
        IncludeFailure{"cyclic",
                       {{"Test/X.glsl", FlatShader("#include \"Test/Lib/A.glsl\"\n", "vec4(1.0)")},
                        {"Test/Lib/A.glsl", "#include \"Test/Lib/B.glsl\"\n"},
                        {"Test/Lib/B.glsl", "#include \"Test/Lib/A.glsl\"\n"}},
                       {"is cyclic (Test/X.glsl -> Test/Lib/A.glsl -> Test/Lib/B.glsl -> Test/Lib/A.glsl)"}},
        IncludeFailure{"includes_itself",
                       {{"Test/X.glsl", FlatShader("#include \"Test/X.glsl\"\n", "vec4(1.0)")}},
                       {"line 3: #include \"Test/X.glsl\" is cyclic (Test/X.glsl -> Test/X.glsl)"}},
        IncludeFailure{"nested_too_deep", DeepChain(), {"nests deeper than 8 includes"}},
        IncludeFailure{"dot_dot_out_of_the_folder",
                       {{"Test/X.glsl", FlatShader("#include \"../Outside/Secret.glsl\"\n", "Secret()")}},
                       {"#include \"../Outside/Secret.glsl\": '..' segments are not allowed"}},
        IncludeFailure{"absolute_path",
                       {{"Test/X.glsl", FlatShader("#include \"/etc/hostname\"\n", "vec4(1.0)")}},
                       {"#include \"/etc/hostname\": absolute paths are not allowed"}},
        IncludeFailure{"link_out_of_the_folder",
                       {{"Test/X.glsl", FlatShader("#include \"Test/Link/Secret.glsl\"\n", "Secret()")}},
                       {"#include \"Test/Link/Secret.glsl\": it resolves outside the shader folder"}},
        IncludeFailure{"unquoted_name",
                       {{"Test/X.glsl", FlatShader("#include Engine/Common.glsl\n", "vec4(1.0)")}},
                       {"line 3: malformed #include"}},
        IncludeFailure{"pragma_in_an_include",
                       {{"Test/X.glsl", FlatShader("#include \"Test/Lib/State.glsl\"\n", "vec4(1.0)")},
                        {"Test/Lib/State.glsl", "// state\n#pragma blend add\n"}},
                       {"in \"Test/Lib/State.glsl\", line 2: #pragma lines belong in the shader file"}},
        IncludeFailure{"grows_past_the_cap", Oversized(), {"with its includes"}},
        // Pragma errors after an include keep the shader file's own line numbers (line 4, not 9).
        IncludeFailure{"pragma_line_after_an_include",
                       {{"Test/X.glsl",
                         FlatShader("#include \"Test/Lib/Five.glsl\"\n#pragma queue Nowhere\n", "vec4(1.0)")},
                        {"Test/Lib/Five.glsl", "// 1\n// 2\n// 3\n// 4\n// 5\n"}},
                       {"line 4: unknown queue 'Nowhere'"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every shader that ships loads, keeps the render state of its own file and compiles, now that
// most of them are mostly includes. Queues as written in each file's #pragma queue line.
struct ShippedShader {
    const char* name;
    int queue;
};
void PrintTo(const ShippedShader& c, std::ostream* os) {
    *os << c.name;
}

// Needs RenderTest because program() compiles the shader, which takes a graphics context. It has
// no TempResources member, so names resolve in the default resource folder.
class ShippedShaderTest : public RenderTest, public ::testing::WithParamInterface<ShippedShader> {};

TEST_P(ShippedShaderTest, LoadsAndCompiles) {
    const ShippedShader& c = GetParam();
    Ref<Shader> shader = Shader::Find(c.name);
    // Stops the test on a null shader, since the checks below dereference it.
    ASSERT_TRUE(shader) << c.name << ": " << log.Dump();
    EXPECT_EQ(shader->renderQueue(), c.queue) << c.name;
    // The stored source must be the joined text, with no include line left over, not even in a
    // comment.
    EXPECT_EQ(shader->source().find("#include"), std::string::npos) << c.name;
    EXPECT_NE(shader->program(), nullptr) << c.name << ": " << log.Dump();
    EXPECT_EQ(log.CountErrors(), 0) << c.name << ": " << log.Dump();
}

// A new shipped shader gets a row here, with the queue its own file declares.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedShaderTest,
                         ::testing::Values(ShippedShader{"Engine/Lit", RenderQueue::Geometry},
                                           ShippedShader{"Engine/Unlit", RenderQueue::Geometry},
                                           ShippedShader{"Engine/Transparent", RenderQueue::Transparent},
                                           ShippedShader{"Engine/Particle", RenderQueue::Transparent},
                                           ShippedShader{"Engine/UI", RenderQueue::Overlay},
                                           ShippedShader{"App/GateWall", RenderQueue::Geometry},
                                           ShippedShader{"App/Silhouette", RenderQueue::Transparent},
                                           ShippedShader{"App/LightShaft", RenderQueue::Transparent},
                                           ShippedShader{"Hidden/FlatColor", RenderQueue::Geometry},
                                           ShippedShader{"Hidden/Internal-Colored",
                                                         RenderQueue::Transparent}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in parameter
                             // names, so "Hidden/Internal-Colored" becomes
                             // "Hidden_Internal_Colored". Two shaders that differ only in '/' and
                             // '-' would collide.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == '/' || ch == '-')
                                     ch = '_';
                             return n;
                         });

}  // namespace
}  // namespace sgtest
