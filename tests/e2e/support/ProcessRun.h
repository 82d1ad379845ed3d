#pragma once
// Runs the built shadowgates executable as a child process, the way CI and a player would, and
// reports what can be seen from outside: exit status, standard output and error, peak memory.

#include <string>
#include <vector>

namespace sgtest {

struct ProcessResult {
    int exitStatus = -1;  // -1 when the child did not exit normally (a signal, a failed start)
    std::string standardOutput;
    std::string standardError;
    long maxRssKilobytes = 0;
};

// Runs shadowgates with `args`; the path comes from the build (SG_SHADOWGATES_EXE). Its program
// cache is a fresh folder of its own unless SG_SHADER_CACHE is set in this process.
ProcessResult RunShadowgates(const std::vector<std::string>& args);

// A fresh, empty folder for one test, removed by the caller (or left for a look on failure).
std::string MakeTempFolder(const std::string& name);

// The resource folder that ships with the build (the executable's default --resources).
std::string ShippedResources();

// The whole content of a text file, empty when it cannot be read.
std::string ReadTextFile(const std::string& path);

}  // namespace sgtest
