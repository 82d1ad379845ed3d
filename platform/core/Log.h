#pragma once
// Log lines of the engine and the game. The default sink writes "[frame] level message" to
// standard error; tests and the host replace it to capture or mirror the lines.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

const char* ToString(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view message)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink and returns the previous one; an empty sink restores the default.
    static Sink SetSink(Sink sink);
    // Extra listener that sees every line besides the sink (the host's event stream).
    static void SetListener(Sink listener);
    static void WriteDefault(LogLevel level, std::string_view message);
};

namespace detail {
// One formatting stream a thread, reused: making a stream (its locale and buffers) costs more than
// formatting most lines. `busy` while a Str is using it; a Str called from inside an argument's
// operator<< formats with a stream of its own.
struct StrStream {
    std::ostringstream os;
    bool busy = false;
    // Back to an empty stream with the default format (a std::hex or precision an argument
    // set does not carry over to the next Str).
    void Reset();
};
StrStream& ThreadStrStream();
}  // namespace detail

// Streams its arguments into one string: Str("a", 1, 'b') == "a1b".
template <class... Args>
std::string Str(const Args&... args) {
    detail::StrStream& s = detail::ThreadStrStream();
    if (s.busy) {
        std::ostringstream os;
        static_cast<void>((os << ... << args));
        return os.str();
    }
    s.busy = true;
    struct Release {
        detail::StrStream& s;
        ~Release() { s.Reset(); }
    } release{s};
    static_cast<void>((s.os << ... << args));
    return s.os.str();
}

}  // namespace platform
