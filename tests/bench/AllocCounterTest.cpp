// The benchmarks' allocation counter sees every way a library can take memory from the heap, and
// counts each allocation once.

#include "tests/bench/AllocCounter.h"
#include "tests/bench/AllocProbe.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <cstdlib>
#include <new>

namespace {

// Kept in a volatile so the compiler cannot drop an allocation and its free as unused.
void* volatile g_sink = nullptr;

struct alignas(64) Wide {
    char bytes[64];
};

struct Row {
    const char* name;
    bool cLibrary;  // counted only where the C allocation functions are counted
    void (*allocateAndFree)();
};

const Row kRows[] = {
    {"operator new", false,
     [] {
         g_sink = new int(1);
         delete static_cast<int*>(g_sink);
     }},
    {"operator new[]", false,
     [] {
         g_sink = new int[8];
         delete[] static_cast<int*>(g_sink);
     }},
    {"aligned operator new", false,
     [] {
         g_sink = new Wide();
         delete static_cast<Wide*>(g_sink);
     }},
    {"malloc", true,
     [] {
         g_sink = std::malloc(24);
         std::free(g_sink);
     }},
    {"calloc", true,
     [] {
         g_sink = std::calloc(3, 8);
         std::free(g_sink);
     }},
    {"realloc of nothing", true,
     [] {
         g_sink = std::realloc(nullptr, 40);
         std::free(g_sink);
     }},
    {"aligned_alloc", true,
     [] {
         g_sink = std::aligned_alloc(64, 128);
         std::free(g_sink);
     }},
    {"posix_memalign", true,
     [] {
         void* p = nullptr;
         if (posix_memalign(&p, 64, 100) == 0)
             g_sink = p;
         std::free(p);
     }},
    {"memalign", true,
     [] {
         g_sink = memalign(32, 100);
         std::free(g_sink);
     }},
};

TEST(AllocCounter, CountsEachAllocationOnceWhicheverFunctionMadeIt) {
    for (const Row& r : kRows) {
        if (r.cLibrary && !sgbench::CountsCAllocations())
            continue;
        const std::uint64_t before = sgbench::AllocationCount();
        r.allocateAndFree();
        EXPECT_EQ(sgbench::AllocationCount() - before, 1u) << r.name;
    }
}

TEST(AllocCounter, AGrowingReallocCountsAndAFreeDoesNot) {
    if (!sgbench::CountsCAllocations())
        GTEST_SKIP() << "only operator new is counted in this build";
    void* p = std::malloc(16);
    std::uint64_t before = sgbench::AllocationCount();
    p = std::realloc(p, 4096);
    g_sink = p;
    EXPECT_EQ(sgbench::AllocationCount() - before, 1u) << "a realloc to a new size";
    before = sgbench::AllocationCount();
    std::free(p);
    EXPECT_EQ(sgbench::AllocationCount() - before, 0u) << "free";
}

// The render benchmark counts the GL driver's own allocations apart: what a library's code asks
// for goes there, what the binary's code asks for (and only that) stays in the count.
TEST(AllocCounter, AllocationsALibraryAsksForAreCountedApartFromTheBinarysOwn) {
    if (!sgbench::CountsCAllocations())
        GTEST_SKIP() << "only operator new is counted in this build";
    ASSERT_GT(sgbench::CountApart({"libsg_alloc_probe"}), 0) << "the probe library's code was not found";
    const std::uint64_t ownBefore = sgbench::AllocationCount();
    const std::uint64_t apartBefore = sgbench::ApartCount();
    for (int i = 0; i < 5; ++i) {
        g_sink = sg_probe_malloc(32);
        std::free(g_sink);
        int* n = sg_probe_new(i);
        g_sink = n;
        delete n;
    }
    for (int i = 0; i < 3; ++i) {
        g_sink = std::malloc(8);
        std::free(g_sink);
    }
    const std::uint64_t own = sgbench::AllocationCount() - ownBefore;
    const std::uint64_t apart = sgbench::ApartCount() - apartBefore;
    sgbench::CountApart({});
    EXPECT_EQ(own, 3u);
    EXPECT_EQ(apart, 10u);

    // An empty list counts everything together again.
    const std::uint64_t again = sgbench::AllocationCount();
    g_sink = sg_probe_malloc(16);
    std::free(g_sink);
    EXPECT_EQ(sgbench::AllocationCount() - again, 1u);
}

TEST(AllocCounter, ANameNoLoadedLibraryHasCountsEverythingTogether) {
    EXPECT_EQ(sgbench::CountApart({"no-such-library"}), 0);
    const std::uint64_t before = sgbench::AllocationCount();
    const std::uint64_t apartBefore = sgbench::ApartCount();
    int* n = sg_probe_new(3);
    g_sink = n;
    delete n;
    const std::uint64_t own = sgbench::AllocationCount() - before;
    const std::uint64_t apart = sgbench::ApartCount() - apartBefore;
    sgbench::CountApart({});
    EXPECT_EQ(own, 1u);
    EXPECT_EQ(apart, 0u);
}

}  // namespace
