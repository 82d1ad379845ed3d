/*
 * Forks a child whose output streams go to files in a temporary folder, waits for it, then reads
 * those files into the result. With files instead of pipes, the parent can block in the wait
 * however much the child prints. The folder must exist before the fork and stay until both files
 * are read.
 */
#include "tests/e2e/support/ProcessRun.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace sgtest {

std::string MakeTempFolder(const std::string& name) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sg-e2e-" + name + "-" + std::to_string(getpid()));
    // The same name gives the same path within one process, so a repeated call empties the earlier
    // folder; "output" is taken by RunShadowgates.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::string ShippedResources() {
    return SG_SHIPPED_RESOURCES;
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

ProcessResult RunShadowgates(const std::vector<std::string>& args) {
    ProcessResult result;
    const std::string outputs = MakeTempFolder("output");
    const std::string outPath = outputs + "/stdout.txt";
    const std::string errPath = outputs + "/stderr.txt";
    std::vector<std::string> argv{SG_SHADOWGATES_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    // execv needs the null at the end; the pointers lead into argv, which must stay unchanged from
    // here.
    cargv.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0 || out < 0)
            _exit(127);
        dup2(err, 2);
        dup2(out, 1);
        // A run never finds programs left by another one, unless the test chose the folder.
        setenv("SG_SHADER_CACHE", (outputs + "/shader-cache").c_str(), 0);
        execv(cargv[0], cargv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    if (pid < 0)
        return result;
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this child, so earlier runs do not raise the peak.
    if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    result.maxRssKilobytes = usage.ru_maxrss;
    result.standardOutput = ReadTextFile(outPath);
    result.standardError = ReadTextFile(errPath);
    std::filesystem::remove_all(outputs);
    return result;
}

}  // namespace sgtest
