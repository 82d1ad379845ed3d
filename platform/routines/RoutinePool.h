#pragma once
// Memory for routine frames and the scheduler's tasks: blocks of a few size classes, each kept on
// a free list of its thread when released and handed out again before any new allocation. A
// game starts a handful of routines per pass, so after the first level every frame and task
// comes off a list and a physics step allocates nothing. Blocks are never returned to the system:
// the pool holds the most that was ever in use at once. Blocks above the largest class go
// straight to operator new.
//
// Under AddressSanitizer every call passes through to operator new and delete, so the sanitizer
// still sees each frame's lifetime (a resumed frame that was freed is then reported, not reused).

#include <cstddef>
#include <type_traits>

namespace platform::detail {

// `size` must be given again, unchanged, when the block is freed.
void* AllocateRoutineBlock(std::size_t size);
void FreeRoutineBlock(void* block, std::size_t size) noexcept;
// False in builds where the pool passes every call through (AddressSanitizer).
bool RoutinePoolReuses();

// For std::allocate_shared: the object and its control block in one pooled block.
template <class T>
struct RoutinePoolAllocator {
    using value_type = T;
    RoutinePoolAllocator() = default;
    template <class U>
    RoutinePoolAllocator(const RoutinePoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "pooled blocks are max_align_t aligned");
        return static_cast<T*>(AllocateRoutineBlock(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FreeRoutineBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RoutinePoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace platform::detail
