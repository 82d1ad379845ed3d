/*
 * Builds a new vector from its by-value arguments, replacing, shifting or scaling single
 * components and copying the rest through. The functions are static, share no state and can be
 * chained in any order, since each result is a plain vector. A call whose result is dropped has no
 * effect.
 */
#pragma once
// Changed copies of vectors; the receiver (first parameter) is never modified.

#include "platform/core/MathTypes.h"

namespace Corvix::Scripts::Extensions {

class VectorExtensions {
public:
    VectorExtensions() = delete;

    static constexpr platform::Vector3 SetX(platform::Vector3 self, float value) {
        return {value, self.y, self.z};
    }
    static constexpr platform::Vector3 SetY(platform::Vector3 self, float value) {
        return {self.x, value, self.z};
    }
    static constexpr platform::Vector3 SetZ(platform::Vector3 self, float value) {
        return {self.x, self.y, value};
    }
    static constexpr platform::Vector3 AddX(platform::Vector3 self, float value) {
        return {self.x + value, self.y, self.z};
    }
    static constexpr platform::Vector3 AddY(platform::Vector3 self, float value) {
        return {self.x, self.y + value, self.z};
    }
    static constexpr platform::Vector3 AddZ(platform::Vector3 self, float value) {
        return {self.x, self.y, self.z + value};
    }
    // Overload resolution picks the 2D or 3D form from the receiver's type, so a Vector2 stays a
    // Vector2.
    static constexpr platform::Vector2 AddX(platform::Vector2 self, float value) {
        return {self.x + value, self.y};
    }
    static constexpr platform::Vector2 AddY(platform::Vector2 self, float value) {
        return {self.x, self.y + value};
    }
    // x and z from `value`, y kept.
    static constexpr platform::Vector3 SetXZ(platform::Vector3 self, platform::Vector3 value) {
        // value.y is ignored: (1, 2, 3) with value (7, 8, 9) gives (7, 2, 9).
        return {value.x, self.y, value.z};
    }
    static constexpr platform::Vector3 Mull(platform::Vector3 self, float x, float y, float z) {
        // Scales per axis; a factor of 1 keeps a component: (1, 2, 3) with 2, 1, 0 gives (2, 2,
        // 0).
        return {self.x * x, self.y * y, self.z * z};
    }
    // Component by component, neither a dot nor a cross product.
    static constexpr platform::Vector3 Mull(platform::Vector3 self, platform::Vector3 other) {
        return {self.x * other.x, self.y * other.y, self.z * other.z};
    }
    // A 2D vector laid on the horizontal plane: (x, 0, y).
    static constexpr platform::Vector3 ToXZ(platform::Vector2 self) { return {self.x, 0, self.y}; }
};

}  // namespace Corvix::Scripts::Extensions
