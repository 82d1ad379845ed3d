#pragma once
// 128-bit identifiers drawn from the engine's shared random generator (version-4 layout).

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct Guid {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;

    static Guid NewGuid();
    static Guid Empty() { return {}; }
    bool IsEmpty() const { return hi == 0 && lo == 0; }
    // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", lower case.
    std::string ToString() const;
    bool operator==(const Guid&) const = default;
    bool operator<(const Guid& o) const { return hi != o.hi ? hi < o.hi : lo < o.lo; }
};

}  // namespace platform

template <>
struct std::hash<platform::Guid> {
    std::size_t operator()(const platform::Guid& g) const noexcept {
        return std::hash<std::uint64_t>{}(g.hi ^ (g.lo * 31));
    }
};
