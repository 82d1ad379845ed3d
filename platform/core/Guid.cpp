/*
 * Draws random 128-bit identifiers, stamps the version and variant bits over the random ones, and
 * prints them as text.
 */
#include "platform/core/Guid.h"

#include <cstdio>

#include "platform/core/Random.h"

namespace platform {

Guid Guid::NewGuid() {
    Guid g{Random::NextBits64(), Random::NextBits64()};
    // Only bits 12 to 15 change, the first digit of the third printed group: 0xABCD becomes
    // 0x4BCD.
    g.hi = (g.hi & ~0xF000ull) | 0x4000ull;                         // version 4
    g.lo = (g.lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // variant 10
    return g;
}

std::string Guid::ToString() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return buf;
}

}  // namespace platform
