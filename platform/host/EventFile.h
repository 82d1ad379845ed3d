#pragma once
// The file behind --events: opens it before the first frame and feeds it the event stream
// (platform/core/EventLog.h), one JSON object a line, until it goes out of scope.

#include <cstdio>
#include <string>

namespace platform {

class EventFile {
public:
    EventFile() = default;
    ~EventFile();
    EventFile(const EventFile&) = delete;
    EventFile& operator=(const EventFile&) = delete;

    // Creates or truncates `path` and opens the event stream into it; false with `error` set
    // when the file cannot be written.
    bool Open(const std::string& path, std::string& error);

private:
    std::FILE* _file = nullptr;
    std::string _path;
    bool _failed = false;
};

}  // namespace platform
