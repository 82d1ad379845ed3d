#include "platform/core/Log.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/core/Time.h"

namespace platform {
namespace {
Log::Sink& SinkSlot() {
    static Log::Sink sink;
    return sink;
}
Log::Sink& ListenerSlot() {
    static Log::Sink listener;
    return listener;
}
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

namespace detail {

void StrStream::Reset() {
    os.str(std::string());
    os.clear();
    os.flags(std::ios_base::skipws | std::ios_base::dec);
    os.precision(6);
    os.width(0);
    os.fill(' ');
    busy = false;
}

StrStream& ThreadStrStream() {
    thread_local StrStream stream;
    return stream;
}

}  // namespace detail

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    if (ListenerSlot())
        ListenerSlot()(level, message);
    if (SinkSlot()) {
        SinkSlot()(level, message);
    } else {
        WriteDefault(level, message);
    }
}

// "[frame] level message\n", put together here and written in one call: a run that logs a contact
// line every other frame spent more on fprintf's parsing of its format than on the line itself.
// A line too long for the buffer goes through fprintf (still one write).
void Log::WriteDefault(LogLevel level, std::string_view message) {
    char line[1024];
    char* end = line + sizeof line;
    char* at = line;
    *at++ = '[';
    at = std::to_chars(at, end, Time::frameCount()).ptr;
    const char* name = ToString(level);
    const std::size_t nameLength = std::strlen(name);
    if (static_cast<std::size_t>(end - at) < nameLength + message.size() + 4) {
        std::fprintf(stderr, "[%d] %s %.*s\n", Time::frameCount(), name, static_cast<int>(message.size()),
                     message.data());
        return;
    }
    *at++ = ']';
    *at++ = ' ';
    std::memcpy(at, name, nameLength);
    at += nameLength;
    *at++ = ' ';
    if (!message.empty())  // an empty view may hold no pointer, which memcpy must not get
        std::memcpy(at, message.data(), message.size());
    at += message.size();
    *at++ = '\n';
    std::fwrite(line, 1, static_cast<std::size_t>(at - line), stderr);
}

Log::Sink Log::SetSink(Sink sink) {
    Sink old = std::move(SinkSlot());
    SinkSlot() = std::move(sink);
    return old;
}

void Log::SetListener(Sink listener) {
    ListenerSlot() = std::move(listener);
}

}  // namespace platform
