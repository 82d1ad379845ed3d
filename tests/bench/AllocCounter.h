#pragma once
// Counts the heap allocations of the binary that links it: global operator new, and (glibc builds
// without AddressSanitizer) malloc, calloc, realloc, aligned_alloc, posix_memalign, memalign,
// valloc and pvalloc called from any library. Frees are not counted.
// Report one iteration's count as the `allocs` counter:
//   sgbench::AllocScope scope; ...work...; state.counters["allocs"] = scope.perIteration(state);
// Allocations asked for by the code of chosen libraries (a GL driver's own bookkeeping, which its
// caller cannot avoid) can be counted apart, by the address they were called from.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>

namespace sgbench {

// The allocations not counted apart.
std::uint64_t AllocationCount();
// False where only operator new is counted (AddressSanitizer builds, C libraries other than glibc).
bool CountsCAllocations();

// From now on, allocations called straight from the code of a loaded library whose file name
// contains one of `fileNameParts` go to ApartCount instead of AllocationCount; an empty list
// counts everything together again. Libraries loaded later are not seen: call it once the work
// to measure has run once, and while no other thread allocates. Returns the code ranges found.
int CountApart(std::initializer_list<const char*> fileNameParts);
std::uint64_t ApartCount();

class AllocScope {
public:
    AllocScope() : _start(AllocationCount()), _apartStart(ApartCount()) {}
    std::uint64_t count() const { return AllocationCount() - _start; }
    std::uint64_t apartCount() const { return ApartCount() - _apartStart; }
    double perIteration(const benchmark::State& state) const { return PerIteration(count(), state); }
    double apartPerIteration(const benchmark::State& state) const {
        return PerIteration(apartCount(), state);
    }

private:
    static double PerIteration(std::uint64_t n, const benchmark::State& state) {
        return state.iterations() ? static_cast<double>(n) / static_cast<double>(state.iterations()) : 0.0;
    }

    std::uint64_t _start;
    std::uint64_t _apartStart;
};

}  // namespace sgbench
