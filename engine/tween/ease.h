#pragma once

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
};

// The usual easing curves over 0..1. Every curve gives exactly 0 at t <= 0 and 1 at t >= 1;
// Back and Elastic overshoot in between.
class Easing {
public:
    static float Evaluate(Ease ease, float t);
};

}  // namespace engine
