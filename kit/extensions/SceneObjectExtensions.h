#pragma once
// A component lookup that reports whether it found one.

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace Corvix::Scripts::Extensions {

class SceneObjectExtensions {
public:
    SceneObjectExtensions() = delete;

    // `out` is the object's first component of type T (C++ inheritance counts), or empty.
    template <class T>
    static bool TryGetComponent(const platform::SceneObject& self, platform::Ref<T>& out) {
        out = self.GetComponent<T>();
        return static_cast<bool>(out);
    }
};

}  // namespace Corvix::Scripts::Extensions
