#include "platform/core/EventLog.h"

#include <charconv>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <nlohmann/json.hpp>

// Log lines arrive through the log's replaceable sink, chained in front of the sink that was
// there before, rather than through a second listener slot: the stream then needs nothing from
// the log beyond its one documented replacement point, and tests that capture the log still work.

namespace platform {
namespace {

struct State {
    EventLog::LineSink sink;
    Log::Sink previousLogSink;
    bool open = false;
    bool writing = false;  // a sink that logs must not feed its own line back into the stream
};

State& S() {
    static auto* s = new State();
    return *s;
}

// The double nearest the float's shortest decimal form, so that 0.02f reads "0.02" in the file
// and not "0.019999999552965164".
double ShortDecimal(float value) {
    char buf[32];
    std::to_chars_result r = std::to_chars(buf, buf + sizeof(buf), value);
    if (r.ec != std::errc())
        return value;
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

bool IsReservedKey(std::string_view key) {
    return key == "frame" || key == "time" || key == "kind";
}

void LogIntoStream(LogLevel level, std::string_view message) {
    EventLog::Write("log", {{"level", ToString(level)}, {"message", message}});
    State& s = S();
    if (s.previousLogSink) {
        s.previousLogSink(level, message);
    } else {
        Log::WriteDefault(level, message);
    }
}

}  // namespace

void EventLog::Open(LineSink sink) {
    State& s = S();
    s.sink = std::move(sink);
    if (!s.open) {
        s.previousLogSink = Log::SetSink(LogIntoStream);
        s.open = true;
    }
}

void EventLog::Close() {
    State& s = S();
    if (!s.open)
        return;
    s.open = false;
    Log::SetSink(std::move(s.previousLogSink));
    s.previousLogSink = nullptr;
    s.sink = nullptr;
}

bool EventLog::IsOpen() {
    return S().open;
}

void EventLog::Write(std::string_view kind, std::initializer_list<EventField> fields) {
    State& s = S();
    if (!s.open || !s.sink || s.writing)
        return;
    s.writing = true;
    std::string line;
    try {
        nlohmann::ordered_json j;
        j["frame"] = Time::frameCount();
        j["time"] = ShortDecimal(Time::time());
        j["kind"] = std::string(kind);
        for (const EventField& f : fields) {
            if (IsReservedKey(f.key))
                continue;
            std::string key(f.key);
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<V, std::string_view>) {
                        j[key] = std::string(v);
                    } else if constexpr (std::is_same_v<V, float>) {
                        j[key] = ShortDecimal(v);
                    } else if constexpr (std::is_same_v<V, EventField::Numbers>) {
                        nlohmann::ordered_json list = nlohmann::ordered_json::array();
                        for (std::size_t i = 0; i < v.size; ++i)
                            list.push_back(ShortDecimal(v.data[i]));
                        j[key] = std::move(list);
                    } else if constexpr (std::is_same_v<V, EventField::Strings>) {
                        nlohmann::ordered_json list = nlohmann::ordered_json::array();
                        for (std::size_t i = 0; i < v.size; ++i)
                            list.push_back(std::string(v.data[i]));
                        j[key] = std::move(list);
                    } else {
                        j[key] = v;
                    }
                },
                f.value);
        }
        // Text that is not UTF-8 (a file name from a broken scene) is replaced, not refused.
        line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& e) {
        line.clear();
        Log::WriteDefault(LogLevel::Error, Str("[EventLog] event '", kind, "' not written: ", e.what()));
    }
    if (!line.empty())
        s.sink(line);
    s.writing = false;
}

}  // namespace platform
