#pragma once
// Where pointer events come from: the window (mouse and touch), a script (tests and --input),
// later the bot. The input module asks each source once per frame, in the order they were added.

#include <vector>

#include "platform/input/PointerEvent.h"

namespace platform {

class PointerSource {
public:
    virtual ~PointerSource() = default;
    // Appends the events of frame `frame` (Time::frameCount() of the frame being run), oldest first.
    virtual void Poll(int frame, std::vector<PointerEvent>& out) = 0;
};

}  // namespace platform
