#pragma once
// Frame durations of one run in storage set aside before the first frame: adding one never
// allocates. The order statistics are worked out once, at the end. A run longer than the
// capacity keeps its latest frames (the oldest are overwritten); the count and the maximum
// still cover every frame.

#include <cstddef>
#include <vector>

namespace platform {

struct FrameTimesSummary {
    long long count = 0;   // every frame added
    std::size_t held = 0;  // the frames the median and p95 are taken over (the latest ones)
    double medianSeconds = 0;
    double p95Seconds = 0;  // nearest rank: the ceil(0.95 n)-th shortest of the held frames
    double maxSeconds = 0;
};

class FrameTimes {
public:
    explicit FrameTimes(std::size_t capacity);

    void Add(double seconds);
    long long count() const { return _count; }
    // Zeros for a run without frames. Copies the held frames to sort them: call at exit.
    FrameTimesSummary Summarize() const;

private:
    std::vector<double> _ring;
    std::size_t _capacity = 0;
    std::size_t _next = 0;
    long long _count = 0;
    double _max = 0;
};

}  // namespace platform
