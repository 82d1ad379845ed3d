#pragma once
// Counts the heap allocations of the binary that links it: global operator new, and (glibc builds
// without AddressSanitizer) malloc, calloc, realloc, aligned_alloc, posix_memalign, memalign,
// valloc and pvalloc called from any library. Frees are not counted.
// Report one iteration's count as the `allocs` counter:
//   sgbench::AllocScope scope; ...work...; state.counters["allocs"] = scope.perIteration(state);

#include <benchmark/benchmark.h>

#include <cstdint>

namespace sgbench {

std::uint64_t AllocationCount();
// False where only operator new is counted (AddressSanitizer builds, C libraries other than glibc).
bool CountsCAllocations();

class AllocScope {
public:
    AllocScope() : _start(AllocationCount()) {}
    std::uint64_t count() const { return AllocationCount() - _start; }
    double perIteration(const benchmark::State& state) const {
        return state.iterations() ? static_cast<double>(count()) / static_cast<double>(state.iterations())
                                  : 0.0;
    }

private:
    std::uint64_t _start;
};

}  // namespace sgbench
