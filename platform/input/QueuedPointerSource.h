#pragma once
// Pointer events pushed by code while the game runs (the autoplay bot's finger): each one is
// delivered at the next poll, in push order. Unlike a script it keeps nothing once delivered,
// so a run of any length holds only the events of one frame.

#include <vector>

#include "platform/input/PointerSource.h"

namespace platform {

class QueuedPointerSource final : public PointerSource {
public:
    // Delivered by the input phase of the next frame.
    void Push(PointerPhase phase, Vector2 position, int pointerId = 0);

    void Poll(int frame, std::vector<PointerEvent>& out) override;

    std::size_t pendingCount() const { return _queued.size(); }

private:
    std::vector<PointerEvent> _queued;
};

}  // namespace platform
