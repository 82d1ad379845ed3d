#include "platform/assets/ReadFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

bool ReadFile(const std::string& file, std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) {
        error = "not found";
        return false;
    }
    // A folder opens as a stream that reads nothing, which would pass for an empty file.
    if (fs::is_directory(status)) {
        error = "is a folder, not a file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        error = "cannot be read: a read error";
        return false;
    }
    text = ss.str();
    return true;
}

}  // namespace platform
