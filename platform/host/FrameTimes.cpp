#include "platform/host/FrameTimes.h"

#include <algorithm>

// A ring of the latest frames rather than a histogram of all of them: the median and p95 come
// out exact, and a ring of 65536 frames (18 minutes at 60 fps) is 512 KiB.

namespace platform {

FrameTimes::FrameTimes(std::size_t capacity) : _capacity(capacity) {
    _ring.reserve(capacity);
}

void FrameTimes::Add(double seconds) {
    ++_count;
    _max = std::max(_max, seconds);
    if (_capacity == 0)
        return;
    if (_ring.size() < _capacity) {
        _ring.push_back(seconds);  // within the reserved storage: no allocation
        return;
    }
    _ring[_next] = seconds;
    _next = (_next + 1) % _ring.size();
}

FrameTimesSummary FrameTimes::Summarize() const {
    FrameTimesSummary s;
    s.count = _count;
    s.maxSeconds = _max;
    s.held = _ring.size();
    if (_ring.empty())
        return s;
    std::vector<double> sorted(_ring);
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    s.medianSeconds = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    // ceil(0.95 n) in whole numbers, as a 1-based rank.
    const std::size_t rank = (95 * n + 99) / 100;
    s.p95Seconds = sorted[std::max<std::size_t>(rank, 1) - 1];
    return s;
}

}  // namespace platform
