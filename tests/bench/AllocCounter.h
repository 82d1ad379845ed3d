#pragma once
// Counts heap allocations made through global operator new in the benchmark binary.
// Report one iteration's count as the `allocs` counter:
//   sgbench::AllocScope scope; ...work...; state.counters["allocs"] = scope.perIteration(state);

#include <benchmark/benchmark.h>

#include <cstdint>

namespace sgbench {

std::uint64_t AllocationCount();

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
