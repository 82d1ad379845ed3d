#pragma once
// The file behind --events: opens it before the first frame and feeds it the event stream
// (platform/core/EventLog.h), one JSON object a line, until it goes out of scope.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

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
    // Also hands every line to `tap` (before writing it); with no file open, the stream is opened
    // for the tap alone.
    void Tap(std::function<void(std::string_view)> tap);

private:
    std::FILE* _file = nullptr;
    std::string _path;
    bool _failed = false;
    bool _tapOnly = false;
    std::function<void(std::string_view)> _tap;
};

}  // namespace platform
