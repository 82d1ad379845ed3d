/*
 * Passes each event line to a file, to a tap callback, or to both. The sinks given to EventLog
 * capture `this`, so the destructor closes the log before the file they write to.
 */
#include "platform/host/EventFile.h"

#include <cerrno>
#include <cstring>

#include "platform/core/EventLog.h"
#include "platform/core/Log.h"

namespace platform {

EventFile::~EventFile() {
    // An object that opened nothing must not close a stream it does not own.
    if (!_file && !_tapOnly)
        return;
    EventLog::Close();
    if (_file)
        std::fclose(_file);
}

void EventFile::Tap(std::function<void(std::string_view)> tap) {
    _tap = std::move(tap);
    if (_file || _tapOnly)
        return;
    _tapOnly = true;
    EventLog::Open([this](std::string_view line) { _tap(line); });
}

bool EventFile::Open(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    _file = file;
    _path = path;
    // Flushed line by line so that a run that dies still leaves every event before the fault.
    EventLog::Open([this](std::string_view line) {
        // The tap runs ahead of the failure check, so it keeps receiving lines after writing has
        // stopped.
        if (_tap)
            _tap(line);
        if (_failed)
            return;
        if (std::fwrite(line.data(), 1, line.size(), _file) != line.size() ||
            std::fputc('\n', _file) == EOF || std::fflush(_file) != 0) {
            // Set before logging, so an error line that came back through this sink would not be
            // written again.
            _failed = true;
            Log::Error(Str("[Host] event file '", _path, "' stopped: ", std::strerror(errno)));
        }
    });
    return true;
}

}  // namespace platform
