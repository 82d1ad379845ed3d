#include "platform/core/Log.h"

#include <cstdio>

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

void Log::WriteDefault(LogLevel level, std::string_view message) {
    std::fprintf(stderr, "[%d] %s %.*s\n", Time::frameCount(), ToString(level),
                 static_cast<int>(message.size()), message.data());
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
