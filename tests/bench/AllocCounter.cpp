#include "tests/bench/AllocCounter.h"

#include <link.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

// Libraries such as Bullet allocate through malloc, not operator new, so both are counted: the
// binary defines the C allocation functions itself (the dynamic linker then routes every
// library's calls here) and forwards them to glibc's own entry points. A malloc hook or an
// LD_PRELOAD library was rejected: glibc 2.34 removed the hooks, and a preload would make the
// counter depend on how the binary is started.
// Under AddressSanitizer the sanitizer owns malloc and friends; defining them here would take the
// heap away from it, so that build (and any C library other than glibc) counts operator new only.

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#define SG_COUNT_C_ALLOCATIONS 1
#else
#define SG_COUNT_C_ALLOCATIONS 0
#endif

namespace {

constinit std::atomic<std::uint64_t> g_allocations{0};
constinit std::atomic<std::uint64_t> g_apart{0};

// The code ranges of the libraries counted apart. Written only by CountApart, before a measurement,
// and read by every allocation: a fixed table and no lock, as an allocation may come from anywhere.
struct CodeRange {
    std::uintptr_t begin, end;
};
constexpr int kMaxRanges = 64;
CodeRange g_ranges[kMaxRanges];
constinit std::atomic<int> g_rangeCount{0};

bool Apart(const void* caller) {
    const auto at = reinterpret_cast<std::uintptr_t>(caller);
    const int n = g_rangeCount.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) {
        if (at >= g_ranges[i].begin && at < g_ranges[i].end)
            return true;
    }
    return false;
}

// `caller` is the return address of the allocation function the program called: the code that
// asked for the memory.
void Count(const void* caller) {
    if (Apart(caller))
        g_apart.fetch_add(1, std::memory_order_relaxed);
    else
        g_allocations.fetch_add(1, std::memory_order_relaxed);
}

struct RangeSearch {
    std::initializer_list<const char*> parts;
    int found = 0;
};

int CollectRanges(dl_phdr_info* info, std::size_t, void* data) {
    auto& search = *static_cast<RangeSearch*>(data);
    const char* name = info->dlpi_name;
    bool named = false;
    for (const char* part : search.parts)
        named = named || (name && *part && std::strstr(name, part));
    if (!named)
        return 0;
    for (int i = 0; i < info->dlpi_phnum && search.found < kMaxRanges; ++i) {
        const ElfW(Phdr)& h = info->dlpi_phdr[i];
        if (h.p_type != PT_LOAD || !(h.p_flags & PF_X))
            continue;
        const std::uintptr_t begin = info->dlpi_addr + h.p_vaddr;
        g_ranges[search.found++] = CodeRange{begin, begin + h.p_memsz};
    }
    return 0;
}

}  // namespace

#if SG_COUNT_C_ALLOCATIONS

extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* p, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void* __libc_valloc(std::size_t size) noexcept;
void* __libc_pvalloc(std::size_t size) noexcept;
void __libc_free(void* p) noexcept;

void* malloc(std::size_t size) noexcept {
    Count(__builtin_return_address(0));
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    Count(__builtin_return_address(0));
    return __libc_calloc(count, size);
}
// A realloc to a size may move the block: one allocation. realloc(p, 0) only frees.
void* realloc(void* p, std::size_t size) noexcept {
    if (size != 0 || !p)
        Count(__builtin_return_address(0));
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    Count(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    Count(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    Count(__builtin_return_address(0));
    void* p = __libc_memalign(alignment, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(std::size_t size) noexcept {
    Count(__builtin_return_address(0));
    return __libc_valloc(size);
}
void* pvalloc(std::size_t size) noexcept {
    Count(__builtin_return_address(0));
    return __libc_pvalloc(size);
}
void free(void* p) noexcept {
    __libc_free(p);
}
}  // extern "C"

namespace {
// operator new goes to glibc directly, so that one allocation is counted once.
void* RawAlloc(std::size_t size) {
    return __libc_malloc(size ? size : 1);
}
void* RawAlignedAlloc(std::size_t alignment, std::size_t size) {
    return __libc_memalign(alignment, size ? size : 1);
}
void RawFree(void* p) {
    __libc_free(p);
}
}  // namespace

#else

namespace {
void* RawAlloc(std::size_t size) {
    return std::malloc(size ? size : 1);
}
void* RawAlignedAlloc(std::size_t alignment, std::size_t size) {
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
void RawFree(void* p) {
    std::free(p);
}
}  // namespace

#endif

namespace sgbench {
std::uint64_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}
bool CountsCAllocations() {
    return SG_COUNT_C_ALLOCATIONS != 0;
}
std::uint64_t ApartCount() {
    return g_apart.load(std::memory_order_relaxed);
}
int CountApart(std::initializer_list<const char*> fileNameParts) {
    g_rangeCount.store(0, std::memory_order_release);
    RangeSearch search{fileNameParts};
    dl_iterate_phdr(CollectRanges, &search);
    g_rangeCount.store(search.found, std::memory_order_release);
    return search.found;
}
}  // namespace sgbench

namespace {
void* CountedNew(std::size_t size, const void* caller) {
    Count(caller);
    if (void* p = RawAlloc(size))
        return p;
    throw std::bad_alloc();
}
void* CountedAlignedNew(std::size_t size, std::align_val_t align, const void* caller) {
    Count(caller);
    if (void* p = RawAlignedAlloc(static_cast<std::size_t>(align), size))
        return p;
    throw std::bad_alloc();
}
}  // namespace

// Each form counts its own caller, so that one form calling another does not hide who asked.
void* operator new(std::size_t size) {
    return CountedNew(size, __builtin_return_address(0));
}
void* operator new[](std::size_t size) {
    return CountedNew(size, __builtin_return_address(0));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count(__builtin_return_address(0));
    return RawAlloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count(__builtin_return_address(0));
    return RawAlloc(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return CountedAlignedNew(size, align, __builtin_return_address(0));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return CountedAlignedNew(size, align, __builtin_return_address(0));
}
void operator delete(void* p) noexcept {
    RawFree(p);
}
void operator delete[](void* p) noexcept {
    RawFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
    RawFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    RawFree(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    RawFree(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    RawFree(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    RawFree(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    RawFree(p);
}
