/*
 * Turns script text into pointer events and hands them out frame by frame. Load reads a file and
 * passes its text to Parse, which checks each line through ParseLine and then checks that presses
 * and releases pair up across the whole script; the first problem ends the parse with null and an
 * error. Lines given to the constructor or to Add skip those checks. Poll delivers through _next,
 * the index of the first undelivered line, and sorts the undelivered lines first whenever _sorted
 * says the order may be broken.
 */
#include "platform/input/ScriptedPointerSource.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

// Lines of an earlier frame after a later one are delivered in frame order rather than refused:
// a script assembled from pieces stays valid. Events of a frame that has already passed when they
// are added (a test adding to frame 3 in frame 5) are delivered in the next poll, not lost.

namespace platform {
namespace {

using nlohmann::json;

// Text of a value for an error message, cut to 40 characters: a dump of 50 keeps its first 37 and
// ends in "...".
std::string Describe(const json& value) {
    std::string s = value.dump();
    if (s.size() > 40)
        s = s.substr(0, 37) + "...";
    return s;
}

// A whole number within [low, high] read from field `key`; false with `why` set otherwise.
bool ReadWhole(const json& object, const char* key, long long low, long long high, long long& out,
               std::string& why) {
    const json& v = object.at(key);
    if (!v.is_number() || v.is_number_float()) {
        // A float without a fraction counts as whole: 12.0 reads as 12, while 12.5 is refused.
        if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>()) {
            out = static_cast<long long>(v.get<double>());
        } else {
            why = std::string("'") + key + "' must be a whole number, got " + Describe(v);
            return false;
        }
    } else {
        // An unsigned value too large for long long would turn negative in the cast, so it is
        // first capped at high + 1, which the range check below still refuses. With high 1000,
        // 18446744073709551615 becomes 1001, and the error still prints the number as written.
        out = v.is_number_unsigned() ? static_cast<long long>(std::min<std::uint64_t>(
                                           v.get<std::uint64_t>(), static_cast<std::uint64_t>(high) + 1))
                                     : v.get<long long>();
    }
    if (out < low || out > high) {
        why = std::string("'") + key + "' must be within " + std::to_string(low) + ".." +
              std::to_string(high) + ", got " + Describe(v);
        return false;
    }
    return true;
}

bool ReadCoordinate(const json& object, const char* key, float& out, std::string& why) {
    const json& v = object.at(key);
    // The type test must come first, because get<double>() throws on a value that is not a number.
    // Negative and off-screen positions pass, up to ten million pixels either way.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > 1e7) {
        why = std::string("'") + key + "' must be a number of pixels, got " + Describe(v);
        return false;
    }
    out = static_cast<float>(v.get<double>());
    return true;
}

bool ParseLine(const std::string& text, ScriptedPointerSource::Line& line, std::string& why) {
    // With exceptions turned off, malformed text comes back as a discarded value instead of a
    // throw.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        why = "not a JSON object (malformed JSON)";
        return false;
    }
    if (!j.is_object()) {
        why = "not a JSON object, got " + Describe(j);
        return false;
    }
    // Unknown fields are looked for before missing ones, so a misspelt "typ" is reported by its
    // own name rather than as a missing 'type'.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "frame" && it.key() != "type" && it.key() != "x" && it.key() != "y" &&
            it.key() != "id") {
            why = "unknown field '" + it.key() + "' (fields: frame, type, x, y, id)";
            return false;
        }
    // The readers below use at(), which throws on an absent key, so the required fields are
    // confirmed here.
    for (const char* key : {"frame", "type", "x", "y"})
        if (!j.contains(key)) {
            why = std::string("missing field '") + key + "'";
            return false;
        }
    long long frame = 0;
    // The upper bound keeps the frame within an int for the cast at the end.
    if (!ReadWhole(j, "frame", 1, 1000000000, frame, why))
        return false;
    const json& type = j.at("type");
    // A type that is not a string matches none of the three names and ends in the error below.
    const std::string name = type.is_string() ? type.get<std::string>() : std::string();
    if (name == "down") {
        line.event.phase = PointerPhase::Down;
    } else if (name == "move") {
        line.event.phase = PointerPhase::Move;
    } else if (name == "up") {
        line.event.phase = PointerPhase::Up;
    } else {
        why = "'type' must be \"down\", \"move\" or \"up\", got " + Describe(type);
        return false;
    }
    if (!ReadCoordinate(j, "x", line.event.position.x, why) ||
        !ReadCoordinate(j, "y", line.event.position.y, why))
        return false;
    long long id = 0;
    if (j.contains("id") && !ReadWhole(j, "id", 0, 1000, id, why))
        return false;
    line.frame = static_cast<int>(frame);
    line.event.pointerId = static_cast<int>(id);
    return true;
}

}  // namespace

// The lines may come in any frame order; clearing _sorted makes the first Poll sort them.
ScriptedPointerSource::ScriptedPointerSource(std::vector<Line> lines) : _lines(std::move(lines)) {
    _sorted = false;
}

// Works in two passes, since pairing can only be judged in delivery order, once every line is
// known. A script that ends with a pointer still down is accepted.
std::unique_ptr<ScriptedPointerSource> ScriptedPointerSource::Parse(const std::string& text,
                                                                    std::string& error) {
    std::vector<Line> lines;
    std::vector<int> lineNumbers;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank lines are counted too, so the number in an error matches the line in the file.
        ++number;
        // getline leaves the '\r' of a Windows line end in place, and with it an empty line would
        // not pass the blank test below.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        if (raw.find_first_not_of(" \t") == std::string::npos)
            continue;
        Line line{};
        std::string why;
        if (!ParseLine(raw, line, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return nullptr;
        }
        lines.push_back(line);
        lineNumbers.push_back(number);
    }
    // Presses and releases must pair up per pointer, in delivery order.
    std::vector<std::size_t> order(lines.size());
    // Indices are sorted instead of the lines, so that lineNumbers[i] still belongs to lines[i]
    // when an error is reported.
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Stable, as in Poll, so a down and an up of one frame keep their file order. Lines for frames
    // 5, 2, 5 are visited as 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&lines](std::size_t a, std::size_t b) { return lines[a].frame < lines[b].frame; });
    // Ids of the pointers held down at this point of the walk. Moves are not checked against it,
    // so a pointer may move without being pressed.
    std::vector<int> down;
    for (std::size_t i : order) {
        const PointerEvent& e = lines[i].event;
        const bool isDown = std::find(down.begin(), down.end(), e.pointerId) != down.end();
        if (e.phase == PointerPhase::Down && isDown) {
            error = "line " + std::to_string(lineNumbers[i]) + ": pointer " + std::to_string(e.pointerId) +
                    " goes down while it is already down";
            return nullptr;
        }
        if (e.phase == PointerPhase::Up && !isDown) {
            error = "line " + std::to_string(lineNumbers[i]) + ": pointer " + std::to_string(e.pointerId) +
                    " goes up while it is not down";
            return nullptr;
        }
        if (e.phase == PointerPhase::Down)
            down.push_back(e.pointerId);
        if (e.phase == PointerPhase::Up)
            down.erase(std::remove(down.begin(), down.end(), e.pointerId), down.end());
    }
    return std::make_unique<ScriptedPointerSource>(std::move(lines));
}

// Parse knows only line numbers, so the path is put in front of its error here. An empty file
// gives a source without events.
std::unique_ptr<ScriptedPointerSource> ScriptedPointerSource::Load(const std::string& path,
                                                                   std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    std::unique_ptr<ScriptedPointerSource> source = Parse(text.str(), why);
    if (!source)
        error = path + ": " + why;
    return source;
}

void ScriptedPointerSource::Add(int frame, PointerPhase phase, Vector2 position, int pointerId) {
    _lines.push_back({frame, {phase, pointerId, position}});
    _sorted = false;
}

void ScriptedPointerSource::Poll(int frame, std::vector<PointerEvent>& out) {
    if (!_sorted) {
        // Only the undelivered tail is sorted. If frames 1 and 4 are delivered and frame 3 is
        // added late, a full sort would move 4 back to index 2, delivering it twice and losing 3.
        std::stable_sort(_lines.begin() + static_cast<std::ptrdiff_t>(_next), _lines.end(),
                         [](const Line& a, const Line& b) { return a.frame < b.frame; });
        _sorted = true;
    }
    // "<=" rather than "==" also picks up lines of frames that were skipped or had passed when
    // they were added. Delivered lines stay in _lines; only _next moves on.
    while (_next < _lines.size() && _lines[_next].frame <= frame)
        out.push_back(_lines[_next++].event);
}

}  // namespace platform
