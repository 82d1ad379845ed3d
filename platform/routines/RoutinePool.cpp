#include "platform/routines/RoutinePool.h"

#include <new>

// Power-of-two classes from 64 bytes were chosen over exact sizes: routine frames differ by a few
// words from one body to the next, and exact lists would each hold a block or two that no other
// routine could use. A shared chunk carved into blocks was rejected too: one operator new per
// block keeps every allocation visible to the allocation counter and to heap tools.

#if defined(__SANITIZE_ADDRESS__)
#define SG_ROUTINE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SG_ROUTINE_POOL 0
#endif
#endif
#ifndef SG_ROUTINE_POOL
#define SG_ROUTINE_POOL 1
#endif

namespace platform::detail {

#if SG_ROUTINE_POOL

namespace {

constexpr std::size_t kSmallestBlock = 64;
constexpr int kClasses = 7;  // 64 .. 4096 bytes

struct FreeBlock {
    FreeBlock* next;
};

// Trivially destructible, so a frame freed during the program's exit still finds its list.
constinit thread_local FreeBlock* t_free[kClasses] = {};

// The class whose blocks hold `size` bytes, or kClasses when none does.
int ClassOf(std::size_t size) {
    std::size_t block = kSmallestBlock;
    for (int c = 0; c < kClasses; ++c, block *= 2)
        if (size <= block)
            return c;
    return kClasses;
}

std::size_t BlockSize(int sizeClass) {
    return kSmallestBlock << sizeClass;
}

}  // namespace

void* AllocateRoutineBlock(std::size_t size) {
    const int c = ClassOf(size);
    if (c == kClasses)
        return ::operator new(size);
    if (FreeBlock* block = t_free[c]) {
        t_free[c] = block->next;
        return block;
    }
    return ::operator new(BlockSize(c));
}

void FreeRoutineBlock(void* block, std::size_t size) noexcept {
    if (!block)
        return;
    const int c = ClassOf(size);
    if (c == kClasses) {
        ::operator delete(block);
        return;
    }
    auto* free = static_cast<FreeBlock*>(block);
    free->next = t_free[c];
    t_free[c] = free;
}

bool RoutinePoolReuses() {
    return true;
}

#else

void* AllocateRoutineBlock(std::size_t size) {
    return ::operator new(size);
}

void FreeRoutineBlock(void* block, std::size_t) noexcept {
    ::operator delete(block);
}

bool RoutinePoolReuses() {
    return false;
}

#endif

}  // namespace platform::detail
