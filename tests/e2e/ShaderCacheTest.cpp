// The program cache seen from outside: a second run with the same folder links every program from
// the files the first one wrote and draws the same picture; --no-shader-cache and a driver
// without binary formats compile everything and write nothing.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/support/ProcessRun.h"

namespace {

using sgtest::RunShadowgates;

// Sets an environment variable for the runs of one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : _name(name) {
        if (const char* old = getenv(name))
            _old = old, _had = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (_had) {
            setenv(_name, _old.c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }

private:
    const char* _name;
    std::string _old;
    bool _had = false;
};

int FilesIn(const std::string& folder) {
    int n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

// The two counts of the "[Host] shaders prepared" line: programs from the cache, compiled; {-1, -1}
// when the line is not there.
std::pair<int, int> ProgramCounts(const std::string& log) {
    const std::string label = "programs ";
    const std::size_t at = log.find("shaders prepared");
    const std::size_t counts = at == std::string::npos ? at : log.find(label, at);
    int loaded = -1, compiled = -1;
    if (counts == std::string::npos ||
        std::sscanf(log.c_str() + counts, "programs %d from the cache, %d compiled", &loaded, &compiled) != 2)
        return {-1, -1};
    return {loaded, compiled};
}

std::vector<std::string> ShotRun(const std::string& shot) {
    return {"--headless", "--scene", "Scenes/RenderSandbox", "--frames", "2", "--screenshot", shot};
}

TEST(ShaderCache, TheSecondRunLinksFromTheFilesOfTheFirstAndDrawsTheSamePicture) {
    const std::string dir = sgtest::MakeTempFolder("shader-cache");
    const std::string cache = dir + "/cache";
    ScopedEnv env("SG_SHADER_CACHE", cache);
    const sgtest::ProcessResult first = RunShadowgates(ShotRun(dir + "/first.png"));
    ASSERT_EQ(0, first.exitStatus) << first.standardError;
    const auto [firstLoaded, firstCompiled] = ProgramCounts(first.standardError);
    EXPECT_EQ(0, firstLoaded) << first.standardError;
    EXPECT_GT(firstCompiled, 0) << first.standardError;
    // Every program of the scene, and the instanced variants the first frames built.
    const int written = FilesIn(cache);
    EXPECT_GE(written, firstCompiled);

    const sgtest::ProcessResult second = RunShadowgates(ShotRun(dir + "/second.png"));
    ASSERT_EQ(0, second.exitStatus) << second.standardError;
    EXPECT_EQ(std::make_pair(firstCompiled, 0), ProgramCounts(second.standardError)) << second.standardError;
    EXPECT_EQ(written, FilesIn(cache));
    const std::string a = sgtest::ReadTextFile(dir + "/first.png");
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == sgtest::ReadTextFile(dir + "/second.png")) << "the pictures differ";
    std::filesystem::remove_all(dir);
}

TEST(ShaderCache, RunsThatCannotKeepProgramsCompileEverythingAndWriteNothing) {
    const struct {
        const char* name;
        std::vector<std::string> extraFlags;
        const char* mesaCache;  // the driver offers binary formats only with its own cache on
        const char* expectedLine;
    } rows[] = {
        {"flag", {"--no-shader-cache"}, "false", nullptr},
        {"driver without formats",
         {},
         "true",
         "[Render] program cache off: the driver offers no program binary formats"},
    };
    for (const auto& row : rows) {
        const std::string dir = sgtest::MakeTempFolder("shader-cache-off");
        const std::string cache = dir + "/cache";
        ScopedEnv env("SG_SHADER_CACHE", cache);
        ScopedEnv mesa("MESA_SHADER_CACHE_DISABLE", row.mesaCache);
        std::vector<std::string> flags = ShotRun(dir + "/shot.png");
        flags.insert(flags.end(), row.extraFlags.begin(), row.extraFlags.end());
        for (int run = 0; run < 2; ++run) {
            const sgtest::ProcessResult result = RunShadowgates(flags);
            ASSERT_EQ(0, result.exitStatus) << row.name << "\n" << result.standardError;
            const auto [loaded, compiled] = ProgramCounts(result.standardError);
            EXPECT_EQ(0, loaded) << row.name << " run " << run << "\n" << result.standardError;
            EXPECT_GT(compiled, 0) << row.name << " run " << run << "\n" << result.standardError;
            if (row.expectedLine) {
                EXPECT_NE(result.standardError.find(row.expectedLine), std::string::npos)
                    << row.name << "\n"
                    << result.standardError;
            }
        }
        EXPECT_FALSE(std::filesystem::exists(cache)) << row.name;
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
