#include "platform/host/StartupChecks.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"

// Writability is probed by opening the file, not by permission bits: a root user ignores the
// bits, and a path below a regular file or a missing folder fails the same way at the end.

namespace platform {
namespace fs = std::filesystem;

bool StartupChecks::CanWriteFile(const std::string& path, std::string& error) {
    std::error_code ec;
    const bool existed = fs::exists(path, ec);
    if (existed && fs::is_directory(path, ec)) {
        error = "it is a folder";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "a");  // "a" keeps what an existing file holds
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    std::fclose(f);
    if (!existed)
        fs::remove(path, ec);
    return true;
}

bool StartupChecks::Pass(const HostOptions& options, bool autoplayAvailable) {
    bool ok = true;
    auto refuse = [&ok](const std::string& why) {
        Log::Error(Str("[Host] cannot start: ", why));
        ok = false;
    };
    std::error_code ec;
    if (!options.resources.empty() && !fs::is_directory(options.resources, ec))
        refuse(Str("resource folder '", options.resources, "' is not a folder"));
    // A flag the program cannot carry out: refusing it beats a run that silently ignores it.
    if (options.autoplay && !autoplayAvailable)
        refuse("--autoplay is not available in this program (it brings no bot)");
    std::string why;
    if (!options.screenshot.empty() && !CanWriteFile(options.screenshot, why))
        refuse(Str("screenshot file '", options.screenshot, "' cannot be written: ", why));
    for (const HostOptions::EventShot& shot : options.screenshotOn)
        if (!CanWriteFile(shot.file, why))
            refuse(Str("screenshot file '", shot.file, "' cannot be written: ", why));
    if (options.screenshotEvery > 0) {
        std::error_code made;
        fs::create_directories(options.screenshotDir, made);
        if (!fs::is_directory(options.screenshotDir, ec)) {
            refuse(Str("screenshot folder '", options.screenshotDir, "' cannot be made: ",
                       made ? made.message() : std::string("a file of that name is in the way")));
        } else if (!CanWriteFile((fs::path(options.screenshotDir) / "frame_000000.png").string(), why)) {
            refuse(Str("screenshot folder '", options.screenshotDir, "' cannot be written: ", why));
        }
    }
    return ok;
}

}  // namespace platform
