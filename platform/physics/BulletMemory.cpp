#include "platform/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

// The compound pair algorithm, which every pair here uses (all our objects are compounds), takes
// memory through Bullet's allocator while the pair lives and when it starts and ends: its
// child-pair tables, its walk stack, its posed children and its removal list. Walls that slide
// past the player start and end such pairs every second, so a step of the game allocated in
// steady state. Blocks freed by Bullet are kept here by size class and handed out again, so after
// the first pass of every wall the heap is not touched. Rejected: giving up compounds for single
// shapes (pairs would change algorithm whenever colliders come and go).

namespace platform::detail {
namespace {

// Bullet aligns its blocks itself inside what it asks for, so 16 bytes of header keep what
// malloc gives.
constexpr std::size_t kHeaderBytes = 16;
constexpr std::size_t kSmallestBlock = 16;
constexpr int kClassCount = 13;  // 16 B to 64 KiB; larger blocks go straight to the heap
constexpr std::uint32_t kUnpooled = 0xFFFFFFFFu;

struct FreeBlock {
    FreeBlock* next;
};

// Trivially destructible and constant-initialised: Bullet objects freed during static
// destruction still find it intact. Blocks are never given back to the heap.
struct Pool {
    FreeBlock* heads[kClassCount];
};
constinit Pool g_pool{};

int ClassOf(std::size_t bytes) {
    std::size_t blockBytes = kSmallestBlock;
    for (int k = 0; k < kClassCount; ++k, blockBytes <<= 1)
        if (bytes <= blockBytes)
            return k;
    return -1;
}

void* Allocate(std::size_t bytes) {
    const int k = ClassOf(bytes);
    unsigned char* raw = nullptr;
    if (k < 0) {
        raw = static_cast<unsigned char*>(std::malloc(kHeaderBytes + bytes));
    } else if (FreeBlock* block = g_pool.heads[k]) {
        g_pool.heads[k] = block->next;
        raw = reinterpret_cast<unsigned char*>(block) - kHeaderBytes;
    } else {
        raw = static_cast<unsigned char*>(std::malloc(kHeaderBytes + (kSmallestBlock << k)));
    }
    if (!raw)
        return nullptr;
    const std::uint32_t tag = k < 0 ? kUnpooled : static_cast<std::uint32_t>(k);
    std::memcpy(raw, &tag, sizeof tag);
    void* payload = raw + kHeaderBytes;
    // Bullet's own allocator hands out zeroed memory; keep that, so results do not change.
    std::memset(payload, 0, bytes);
    return payload;
}

void Free(void* payload) {
    if (!payload)
        return;
    unsigned char* raw = static_cast<unsigned char*>(payload) - kHeaderBytes;
    std::uint32_t tag;
    std::memcpy(&tag, raw, sizeof tag);
    if (tag == kUnpooled) {
        std::free(raw);
        return;
    }
    auto* block = static_cast<FreeBlock*>(payload);
    block->next = g_pool.heads[tag];
    g_pool.heads[tag] = block;
}

}  // namespace

void InstallBulletMemory() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    btAlignedAllocSetCustom(Allocate, Free);
}

}  // namespace platform::detail
