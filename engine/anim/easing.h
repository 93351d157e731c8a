#pragma once
// The easing curves tweens use: progress 0..1 in, eased progress out.

namespace engine {

enum class Easing {
    Linear,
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
    OutBack,
    OutElastic,
};

double ease(Easing easing, double t);

} // namespace engine
