#pragma once
// Captures log lines for the lifetime of the object; expected error output stays out of the
// test report. Lines are "level message".

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace sgtest {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        platform::LogLevel level;
        std::string message;
    };
    const std::vector<Line>& lines() const { return _lines; }
    int CountErrors() const;
    bool HasError(const std::string& fragment) const;
    bool HasInfo(const std::string& fragment) const;
    bool Has(const std::string& fragment) const;
    std::string Dump() const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    platform::Log::Sink _previous;
};

}  // namespace sgtest
