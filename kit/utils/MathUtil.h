#pragma once
// Vector geometry helpers. Degenerate inputs (a line parallel to the plane, a zero axis, a plane
// with a zero normal) give non-finite results; callers avoid them.

#include "kit/math/MPlane.h"
#include "platform/core/MathTypes.h"

namespace Corvix::Scripts::Utils {

class MathUtil {
public:
    MathUtil() = delete;

    // Where the line through `position` along `direction` meets `plane`; the point may lie
    // behind `position`.
    static platform::Vector3 CalcIntersectOnPlane(platform::Vector3 position, platform::Vector3 direction,
                                                  const Math::MPlane& plane);
    // The projection of `vector` on the line of `axis` (any length, not zero).
    static platform::Vector3 CalcOrthographicProjectionVector(platform::Vector3 vector,
                                                              platform::Vector3 axis);
    // From `point` to its perpendicular foot on `plane`; zero for a point on the plane. Defined
    // everywhere, the normal line through the plane's point included.
    static platform::Vector3 CalcOrthogonalToPlaneVector(platform::Vector3 point, const Math::MPlane& plane);
    static float CalcTriangle2DArea(platform::Vector2 v1, platform::Vector2 v2, platform::Vector2 v3);
};

}  // namespace Corvix::Scripts::Utils
