/*
 * Checks the on-disk cache of linked shader programs by building the unlit shader repeatedly and
 * reading the compiled, stored, loaded and refused counters. A first build compiles and writes one
 * file; a later build either loads that file, or refuses it, compiles again and rewrites it. The
 * folder and the counters are reached through static calls and shared by all builds, so the
 * fixture sets both before each test body. The last test needs no rendering: it checks how
 * environment variables choose the user's folder.
 */
#include "platform/render/ProgramCache.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host/OffscreenContext.h"
#include "platform/render/GLProgram.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Shader.h"
#include "tests/platform/render/RenderFixture.h"
#include "tests/support/TempDir.h"

namespace sgtest {
namespace {

using namespace platform;
namespace fs = std::filesystem;

// Lists what is in the folder, in no particular order. The error_code overloads keep a folder that
// does not exist from throwing; the result is then an empty list.
std::vector<fs::path> CacheFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        files.push_back(it->path());
    return files;
}

// Binary mode keeps the bytes as stored. A file that cannot be opened reads as empty.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating matters for the shortened rows: no tail of the old file may remain. The stream closes
// on return, so the next build sees the whole new content.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Each test gets an empty cache folder of its own and leaves the cache off.
class ProgramCacheTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base SetUp only returns from there, so it has to be tested here before
        // going on.
        if (IsSkipped())
            return;
        _folder = TestTempDir("program-cache");
        fs::remove_all(_folder);
        // The folder is only named here, after being removed; the first store has to create it.
        ProgramCache::SetFolder(_folder.string());
        ProgramCache::ResetCounters();
    }
    // The cache is pointed away before the folder is deleted, so no later build writes into it.
    void TearDown() override {
        ProgramCache::SetFolder("");
        fs::remove_all(_folder);
    }

    // Builds the unlit shader's program the way a draw does; true when it linked.
    static bool BuildUnlit(detail::GLProgram& program) {
        Ref<Shader> shader = Shader::Find("Engine/Unlit");
        std::string error;
        // The order counts: the device must have begun before Build runs, and && stops at the
        // first step that fails. Calling Build on the caller's own GLProgram makes each call a new
        // build, so the counters move every time.
        const bool built =
            shader && RenderDevice::Begin() && program.Build(shader->name(), shader->source(), error);
        EXPECT_EQ("", error);
        return built;
    }

    fs::path _folder;
};

// A context of its own for each half, so that no program of an earlier test is current.
void AttachNewContext() {
    // The old context goes first: it ends the EGL display that the new one initialises again.
    RenderDevice::Detach();
    std::string error;
    std::unique_ptr<GraphicsContext> context = OffscreenContext::Create(error);
    ASSERT_TRUE(context) << error;
    RenderDevice::Attach(std::move(context));
    ASSERT_TRUE(RenderDevice::Begin());
}

// The same Shader is asked for its program under two contexts. The counters are not reset in
// between: the second request raises loaded to 1 and leaves compiled at 1, which proves that
// nothing was compiled again.
TEST_F(ProgramCacheTest, AProgramLinkedUnderOneContextIsLoadedUnderTheNextAndDraws) {
    Ref<Shader> shader = Shader::Find("Engine/Unlit");
    ASSERT_TRUE(shader);
    AttachNewContext();
    ASSERT_NE(nullptr, shader->program());
    EXPECT_EQ(1, ProgramCache::counters().compiled);
    EXPECT_EQ(1, ProgramCache::counters().stored);
    EXPECT_EQ(0, ProgramCache::counters().loaded);
    EXPECT_EQ(1u, CacheFiles(_folder).size());

    AttachNewContext();
    ASSERT_NE(nullptr, shader->program());
    EXPECT_EQ(1, ProgramCache::counters().loaded);
    EXPECT_EQ(1, ProgramCache::counters().compiled);

    // The loaded program still finds its uniforms: the colour reaches the screen.
    AddCamera({0, 0, -10}, Color::black(), true).orthographicSize(0.5f);
    AddShape(PrimitiveType::Quad, {0, 0, 0}, Color(0.2f, 0.6f, 1.0f, 1), "Engine/Unlit");
    Draw();
    EXPECT_TRUE(SameRgb(Color(0.2f, 0.6f, 1.0f, 1), ScreenPixel(32, 32)));
    EXPECT_EQ(0, ProgramCache::counters().refused);
}

// A file that cannot be used is refused, the program compiled again, and the file rewritten: the
// build after that loads it.
TEST_F(ProgramCacheTest, ADamagedOrRefusedFileIsCompiledAgainAndRewritten) {
    // Each row damages the one cache file in its own way and gives a piece of the log line
    // expected from the next build. The lambdas capture nothing, so they convert to plain function
    // pointers.
    const struct {
        const char* name;
        void (*damage)(const fs::path& file);
        const char* logged;
    } rows[] = {
        {"cut short",
         [](const fs::path& f) {
             const std::string bytes = ReadBytes(f);
             WriteBytes(f, bytes.substr(0, bytes.size() / 2));
         },
         "refused (cut short"},
        {"empty", [](const fs::path& f) { WriteBytes(f, ""); }, "refused (shorter than its header)"},
        {"a flipped byte in the binary",
         [](const fs::path& f) {
             std::string bytes = ReadBytes(f);
             // XOR with a nonzero mask always changes the byte, and the length stays the same, so
             // only the checksum can reveal the damage.
             bytes[bytes.size() - 7] = static_cast<char>(bytes[bytes.size() - 7] ^ 0x5a);
             WriteBytes(f, bytes);
         },
         "refused (checksum mismatch)"},
        {"not a cache file",
         [](const fs::path& f) {
             std::string bytes = ReadBytes(f);
             // Four bytes replace four, so the file keeps its length and only its opening bytes
             // are wrong.
             bytes.replace(0, 4, "PNG!");
             WriteBytes(f, bytes);
         },
         "refused (not a program cache file of this version)"},
        {"a format the driver does not know",
         [](const fs::path& f) {
             // Going through Read and Write yields a well-formed file again, so it passes the
             // cache's own checks and the refusal has to come from the driver.
             ProgramCache::Entry entry;
             std::string why;
             ASSERT_TRUE(ProgramCache::Read(f.string(), entry, why)) << why;
             entry.format = 0x7eadu;
             ASSERT_TRUE(ProgramCache::Write(f.string(), entry, why)) << why;
         },
         "the driver refused the binary in"},
    };
    // Every row starts with no file, zero counters and an empty log, because the counts below are
    // exact.
    for (const auto& row : rows) {
        fs::remove_all(_folder);
        ProgramCache::ResetCounters();
        log.Clear();
        detail::GLProgram first;
        ASSERT_TRUE(BuildUnlit(first)) << row.name;
        const std::vector<fs::path> files = CacheFiles(_folder);
        ASSERT_EQ(1u, files.size()) << row.name;
        row.damage(files[0]);

        // The first build compiled once; this one refuses the damaged file and compiles again,
        // hence refused 1, compiled 2 and loaded 0.
        detail::GLProgram second;
        ASSERT_TRUE(BuildUnlit(second)) << row.name;
        EXPECT_NE(0u, second.program) << row.name;
        // OpenGL gives -1 as the location of a uniform it cannot find, so 0 is already a valid
        // one.
        EXPECT_GE(second.matrixVP, 0) << row.name << ": the compiled program lost its uniforms";
        EXPECT_EQ(1, ProgramCache::counters().refused) << row.name;
        EXPECT_EQ(2, ProgramCache::counters().compiled) << row.name;
        EXPECT_EQ(0, ProgramCache::counters().loaded) << row.name;
        // A refusal is logged as information, not as an error, since the build still succeeds.
        EXPECT_TRUE(log.HasInfo(row.logged)) << row.name << "\n" << log.Dump();
        EXPECT_TRUE(log.Has(files[0].string())) << row.name << ": the line names the file\n" << log.Dump();
        EXPECT_EQ(0, log.CountErrors()) << row.name << "\n" << log.Dump();

        // Compiled staying at 2 while loaded goes to 1 shows that the second build left a usable
        // file behind.
        detail::GLProgram third;
        ASSERT_TRUE(BuildUnlit(third)) << row.name;
        EXPECT_EQ(1, ProgramCache::counters().loaded) << row.name << ": the file was not rewritten";
        EXPECT_EQ(2, ProgramCache::counters().compiled) << row.name;
    }
}

TEST_F(ProgramCacheTest, WithoutAFolderEveryBuildCompilesAndNothingIsWritten) {
    ProgramCache::SetFolder("");
    detail::GLProgram first, second;
    ASSERT_TRUE(BuildUnlit(first));
    ASSERT_TRUE(BuildUnlit(second));
    EXPECT_EQ(2, ProgramCache::counters().compiled);
    EXPECT_EQ(0, ProgramCache::counters().loaded);
    EXPECT_EQ(0, ProgramCache::counters().stored);
    // SetUp removed this folder, so it must still be absent: neither naming it as the cache folder
    // nor building may create it.
    EXPECT_FALSE(fs::exists(_folder));
}

// "/dev/null" is a file, so nothing can be made under it, root or not.
TEST_F(ProgramCacheTest, AFolderThatCannotBeWrittenOnlyCostsTheCache) {
    ProgramCache::SetFolder("/dev/null/shaders");
    detail::GLProgram first, second;
    ASSERT_TRUE(BuildUnlit(first));
    ASSERT_TRUE(BuildUnlit(second));
    EXPECT_NE(0u, second.program);
    EXPECT_EQ(2, ProgramCache::counters().compiled);
    EXPECT_EQ(0, ProgramCache::counters().stored);
    // Counts the messages that begin with this text, as find gives 0 only for a match at the
    // start. Two builds fail to store, yet one line is expected: the failure is reported once, not
    // per build.
    int lines = 0;
    for (const LogCapture::Line& line : log.lines())
        lines += line.message.find("[Render] program cache: cannot keep '/dev/null/shaders/") == 0;
    EXPECT_EQ(1, lines) << log.Dump();
    EXPECT_EQ(0, log.CountErrors()) << log.Dump();
}

// Sets or clears the three variables the user folder is found from, restoring them afterwards.
class FolderEnv {
public:
    // A null argument unsets its variable. Each old value is copied into a string before the
    // change, because setenv and unsetenv may invalidate the pointer from getenv.
    FolderEnv(const char* own, const char* xdg, const char* home) {
        const char* names[3] = {"SG_SHADER_CACHE", "XDG_CACHE_HOME", "HOME"};
        const char* values[3] = {own, xdg, home};
        for (int i = 0; i < 3; ++i) {
            const char* old = getenv(names[i]);
            _saved[i] = {names[i], old ? old : "", old != nullptr};
            if (values[i]) {
                setenv(names[i], values[i], 1);
            } else {
                unsetenv(names[i]);
            }
        }
    }
    // Restores by the had flag, so a variable that was unset becomes unset again instead of set to
    // an empty text.
    ~FolderEnv() {
        for (const Saved& s : _saved) {
            if (s.had) {
                setenv(s.name, s.value.c_str(), 1);
            } else {
                unsetenv(s.name);
            }
        }
    }

private:
    struct Saved {
        const char* name;
        std::string value;
        bool had;
    };
    Saved _saved[3];
};

// The rows fix the precedence: SG_SHADER_CACHE is taken as it stands, then XDG_CACHE_HOME with a
// subfolder added, then HOME with .cache and the same subfolder.
TEST(ProgramCacheFolder, TheUserFolderComesFromTheEnvironment) {
    const struct {
        const char *own, *xdg, *home;
        std::string expected;
    } rows[] = {
        {nullptr, "/x/cache", "/home/p", "/x/cache/shadowgates/shaders"},
        {nullptr, nullptr, "/home/p", "/home/p/.cache/shadowgates/shaders"},
        {nullptr, "", "/home/p", "/home/p/.cache/shadowgates/shaders"},
        {"/own/place", "/x/cache", "/home/p", "/own/place"},
        {"off", "/x/cache", "/home/p", ""},
        {"", "/x/cache", "/home/p", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const auto& row : rows) {
        // Lives for one pass of the loop, so the real environment is back before the next row
        // saves it again.
        FolderEnv env(row.own, row.xdg, row.home);
        EXPECT_EQ(row.expected, ProgramCache::UserFolder())
            << "SG_SHADER_CACHE=" << (row.own ? row.own : "(unset)")
            << " XDG_CACHE_HOME=" << (row.xdg ? row.xdg : "(unset)")
            << " HOME=" << (row.home ? row.home : "(unset)");
    }
}

}  // namespace
}  // namespace sgtest
