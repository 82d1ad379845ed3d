#pragma once
// Pointer events written down in advance: for tests, and for `--input FILE`.
//
// The file format is one JSON object a line, blank lines allowed:
//   {"frame": 12, "type": "down", "x": 405, "y": 300, "id": 0}
// frame: the frame that delivers the event (the first frame is 1, the numbering of --events);
// type: "down", "move" or "up"; x, y: screen pixels from the bottom-left, y up; id: the pointer,
// 0 and up (0 when left out). Lines are delivered in frame order, lines of one frame in file order.

#include <memory>
#include <string>
#include <vector>

#include "platform/input/PointerSource.h"

namespace platform {

class ScriptedPointerSource final : public PointerSource {
public:
    struct Line {
        int frame;
        PointerEvent event;
    };

    ScriptedPointerSource() = default;
    explicit ScriptedPointerSource(std::vector<Line> lines);

    // Parses the text of a script; null with `error` set ("line 3: why") for a malformed line, an
    // unknown field, or a press of a pointer that is already down (or a release of one that is not).
    static std::unique_ptr<ScriptedPointerSource> Parse(const std::string& text, std::string& error);
    // Parse of a file's text; the error names the file and the line ("in.jsonl: line 3: why").
    static std::unique_ptr<ScriptedPointerSource> Load(const std::string& path, std::string& error);

    // Appends an event for `frame` (in code: tests build their gestures this way).
    void Add(int frame, PointerPhase phase, Vector2 position, int pointerId = 0);

    void Poll(int frame, std::vector<PointerEvent>& out) override;

    // Events not delivered yet.
    std::size_t pendingCount() const { return _lines.size() - _next; }

private:
    std::vector<Line> _lines;
    std::size_t _next = 0;
    bool _sorted = true;
};

}  // namespace platform
