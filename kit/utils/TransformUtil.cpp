#include "kit/utils/TransformUtil.h"

void TransformUtil::LerpPosition(platform::Transform& self, platform::Vector3 to, float normalizedValue) {
    const float t = platform::Mathf::Clamp01(normalizedValue);
    if (!(t > 0.0f))
        return;  // 0 or less (or not a number) leaves the transform alone
    // p + (to - p) * 1 can miss `to` by a rounding; the end is set as given.
    if (t >= 1.0f) {
        self.position(to);
        return;
    }
    const platform::Vector3 p = self.position();
    self.position(p + (to - p) * t);
}
