#pragma once
// Easing curves: map linear progress t in [0, 1] to eased progress. Every curve starts at
// exactly 0 and ends at exactly 1; Back and Elastic leave [0, 1] in between.

namespace platform {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// t outside [0, 1] is clamped first.
float EvaluateEase(Ease ease, float t);

}  // namespace platform
