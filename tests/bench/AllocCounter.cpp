#include "tests/bench/AllocCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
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

void Count() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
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
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    Count();
    return __libc_calloc(count, size);
}
// A realloc to a size may move the block: one allocation. realloc(p, 0) only frees.
void* realloc(void* p, std::size_t size) noexcept {
    if (size != 0 || !p)
        Count();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    Count();
    void* p = __libc_memalign(alignment, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(std::size_t size) noexcept {
    Count();
    return __libc_valloc(size);
}
void* pvalloc(std::size_t size) noexcept {
    Count();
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
}  // namespace sgbench

void* operator new(std::size_t size) {
    Count();
    if (void* p = RawAlloc(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return RawAlloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept {
    return operator new(size, t);
}
void* operator new(std::size_t size, std::align_val_t align) {
    Count();
    if (void* p = RawAlignedAlloc(static_cast<std::size_t>(align), size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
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
