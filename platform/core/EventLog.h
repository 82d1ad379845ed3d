#pragma once
// The run's event stream: one JSON object a line, each with the frame number, the game time and
// a kind, then the caller's fields. Game code reports what happened through Write; while the
// stream is open every log line joins it too (kind "log", with its level and message), and the
// log's own output keeps going where it went before.
//
// The stream does not touch files: whoever opens it (the host, a test) gives it a line sink.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// One named value of an event. Strings are copied into the line when it is written, so views
// need to live only for the Write call.
struct EventField {
    // Lists of numbers or of strings, written as JSON arrays; the elements are read during the
    // Write call only, so they may live in the caller's locals.
    struct Numbers {
        const float* data = nullptr;
        std::size_t size = 0;
    };
    struct Strings {
        const std::string_view* data = nullptr;
        std::size_t size = 0;
    };
    using Value = std::variant<std::string_view, long long, float, double, bool, Numbers, Strings>;

    EventField(std::string_view k, std::string_view v) : key(k), value(v) {}
    EventField(std::string_view k, const char* v) : key(k), value(std::string_view(v)) {}
    EventField(std::string_view k, const std::string& v) : key(k), value(std::string_view(v)) {}
    EventField(std::string_view k, bool v) : key(k), value(v) {}
    EventField(std::string_view k, int v) : key(k), value(static_cast<long long>(v)) {}
    EventField(std::string_view k, long long v) : key(k), value(v) {}
    EventField(std::string_view k, unsigned v) : key(k), value(static_cast<long long>(v)) {}
    EventField(std::string_view k, float v) : key(k), value(v) {}
    EventField(std::string_view k, double v) : key(k), value(v) {}
    EventField(std::string_view k, Numbers v) : key(k), value(v) {}
    EventField(std::string_view k, Strings v) : key(k), value(v) {}

    std::string_view key;
    Value value;
};

class EventLog {
public:
    // Receives each finished line without its newline.
    using LineSink = std::function<void(std::string_view line)>;

    // Starts the stream: later events and log lines go to `sink`. Opening again replaces the sink.
    static void Open(LineSink sink);
    // Stops the stream and gives the log back the output it had before Open.
    static void Close();
    static bool IsOpen();

    // Adds one event of `kind` for the current frame; does nothing while the stream is closed.
    // The keys "frame", "time" and "kind" are the stream's own: a field with one of them is
    // dropped. Safe inside routines and physics callbacks (it only formats and hands on a line).
    static void Write(std::string_view kind, std::initializer_list<EventField> fields = {});
};

}  // namespace platform
