/*
 * Diverts the platform's log into a list for as long as the object lives, then puts the former
 * sink back. Lines are stored in order of arrival and are not passed on to that sink. The queries
 * scan the list from the start.
 */
#include "tests/support/LogCapture.h"

namespace sgtest {

LogCapture::LogCapture() {
    // The sink holds `this`, so the object must stay where it is, and the message view is copied
    // into a string of its own.
    _previous = platform::Log::SetSink([this](platform::LogLevel level, std::string_view message) {
        _lines.push_back({level, std::string(message)});
    });
}

LogCapture::~LogCapture() {
    // Captures that overlap must end in reverse order, or an older sink is restored too early.
    platform::Log::SetSink(std::move(_previous));
}

int LogCapture::CountErrors() const {
    int n = 0;
    for (auto& l : _lines)
        n += l.level == platform::LogLevel::Error ? 1 : 0;
    return n;
}

bool LogCapture::HasError(const std::string& fragment) const {
    for (auto& l : _lines)
        if (l.level == platform::LogLevel::Error && l.message.find(fragment) != std::string::npos)
            return true;
    return false;
}

bool LogCapture::HasInfo(const std::string& fragment) const {
    for (auto& l : _lines)
        if (l.level == platform::LogLevel::Info && l.message.find(fragment) != std::string::npos)
            return true;
    return false;
}

bool LogCapture::Has(const std::string& fragment) const {
    for (auto& l : _lines)
        if (l.message.find(fragment) != std::string::npos)
            return true;
    return false;
}

std::string LogCapture::Dump() const {
    std::string out;
    for (auto& l : _lines)
        out += std::string(platform::ToString(l.level)) + " " + l.message + "\n";
    return out;
}

}  // namespace sgtest
