#include "platform/input/QueuedPointerSource.h"

namespace platform {

void QueuedPointerSource::Push(PointerPhase phase, Vector2 position, int pointerId) {
    PointerEvent event;
    event.phase = phase;
    event.pointerId = pointerId;
    event.position = position;
    _queued.push_back(event);
}

void QueuedPointerSource::Poll(int frame, std::vector<PointerEvent>& out) {
    (void)frame;
    out.insert(out.end(), _queued.begin(), _queued.end());
    _queued.clear();  // keeps its capacity: no allocation once the busiest frame has been seen
}

}  // namespace platform
