// Easing curves for tweens: map progress t in 0..1 to eased progress.
#pragma once

namespace mf {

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
    InExpo,
    OutExpo,
    InOutExpo,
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

// f(0) = 0 and f(1) = 1 for every curve.
float EaseEvaluate(Ease ease, float t);

}  // namespace mf
