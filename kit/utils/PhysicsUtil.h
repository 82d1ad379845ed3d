#pragma once
// Physics queries of the toolkit: box overlaps (at most BufferSize colliders each), optionally
// narrowed to the colliders whose object carries a component type; point-under-plane tests; and
// the buoyancy of a sphere near a water plane.

#include <memory>
#include <vector>

#include "kit/math/MPlane.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/routines/Sequence.h"

namespace Corvix::Scripts::Utils {

class PhysicsUtil {
public:
    PhysicsUtil() = delete;

    static constexpr int BufferSize = 5;
    using Colliders = std::vector<platform::Ref<platform::Collider>>;

    // The colliders overlapping the oriented box, all layers, triggers as Physics says; in the
    // order the engine wrote them, at most BufferSize. Each call allocates its buffer and result.
    static Colliders OverlapBox(platform::Vector3 center, platform::Vector3 halfExtents,
                                platform::Quaternion rotation);
    static Colliders OverlapBox(platform::Vector3 center, platform::Vector3 halfExtents);
    static Colliders OverlapBox(const platform::Bounds& bounds, platform::Quaternion rotation);
    static Colliders OverlapBox(const platform::Bounds& bounds);
    // The collider's world-space bounds (not its own orientation), turned by `rotation`.
    static Colliders OverlapBox(const platform::BoxCollider& boxCollider, platform::Quaternion rotation);
    static Colliders OverlapBox(const platform::BoxCollider& boxCollider);

    // Lazy: the query runs when an enumeration starts (again for every enumeration).
    template <class T>
    static platform::Sequence<platform::Ref<T>> OverlapBox(const platform::BoxCollider& boxCollider) {
        return OverlapBox<T>(boxCollider, platform::Quaternion::identity());
    }
    template <class T>
    static platform::Sequence<platform::Ref<T>> OverlapBox(const platform::BoxCollider& boxCollider,
                                                           platform::Quaternion rotation) {
        platform::Ref<platform::BoxCollider> box(const_cast<platform::BoxCollider*>(&boxCollider));
        return platform::Sequence<platform::Ref<T>>([box, rotation] {
            auto found = std::make_shared<const Colliders>(box ? OverlapBox(*box, rotation) : Colliders());
            return CoFilter<T>(found, nullptr);
        });
    }

    // Lazy: the components of type T on the colliders' objects, colliders without one skipped.
    // The list is read at enumeration time, so it must outlive the enumerations.
    template <class T>
    static platform::Sequence<platform::Ref<T>> FilterComponent(const Colliders& colliders) {
        const Colliders* view = &colliders;
        return platform::Sequence<platform::Ref<T>>([view] { return CoFilter<T>(nullptr, view); });
    }
    // A temporary list is kept by the sequence.
    template <class T>
    static platform::Sequence<platform::Ref<T>> FilterComponent(Colliders&& colliders) {
        auto owned = std::make_shared<const Colliders>(std::move(colliders));
        return platform::Sequence<platform::Ref<T>>([owned] { return CoFilter<T>(owned, nullptr); });
    }

    static bool IsUnderPlane(const Math::MPlane& plane, platform::Vector3 position, float thickness);
    // `orthogonalVec` goes from a point to its perpendicular foot on the plane.
    static bool IsUnderPlaneByOrthogonalVec(const Math::MPlane& plane, platform::Vector3 orthogonalVec,
                                            float thickness);
    // Force on a sphere of `radius` at `position`, along the water plane's normal; `g` is the
    // caller's (negative) gravity value. Defined for centres within 2·radius of the plane.
    static platform::Vector3 CalcBuoyancy(const Math::MPlane& waterSurface, platform::Vector3 position,
                                          float radius, float g, float waterDensityFactor);

private:
    template <class T>
    static platform::Generator<platform::Ref<T>> CoFilter(std::shared_ptr<const Colliders> owned,
                                                          const Colliders* view) {
        const Colliders& list = owned ? *owned : *view;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i])
                continue;
            platform::Ref<T> component = list[i]->sceneObject().template GetComponent<T>();
            if (component)
                co_yield component;
        }
    }
};

}  // namespace Corvix::Scripts::Utils
