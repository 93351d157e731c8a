/*
 * Maps linear progress to eased progress. The polynomial curves share three helpers that take the
 * exponent, while the exponential, back and elastic ones are written out in ease.
 */
#include "engine/anim/easing.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

double power(double t, int n) {
    return std::pow(t, n);
}
double inPow(double t, int n) {
    return power(t, n);
}
double outPow(double t, int n) {
    // The in-curve turned around both axes: t = 0.5 with n = 2 gives 1 - 0.25 = 0.75.
    return 1 - power(1 - t, n);
}
double inOutPow(double t, int n) {
    return t < 0.5 ? power(2 * t, n) / 2 : 1 - power(2 - 2 * t, n) / 2;
}

} // namespace

double ease(Easing easing, double t) {
    // Pins both ends, which the exponential formulas miss: InExpo at 0 would give 2^-10.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (easing) {
    case Easing::Linear:
        return t;
    case Easing::InQuad:
        return inPow(t, 2);
    case Easing::OutQuad:
        return outPow(t, 2);
    case Easing::InOutQuad:
        return inOutPow(t, 2);
    case Easing::InCubic:
        return inPow(t, 3);
    case Easing::OutCubic:
        return outPow(t, 3);
    case Easing::InOutCubic:
        return inOutPow(t, 3);
    case Easing::InQuart:
        return inPow(t, 4);
    case Easing::OutQuart:
        return outPow(t, 4);
    case Easing::InOutQuart:
        return inOutPow(t, 4);
    case Easing::InExpo:
        return std::pow(2, 10 * (t - 1));
    case Easing::OutExpo:
        return 1 - std::pow(2, -10 * t);
    case Easing::InOutExpo:
        return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    case Easing::OutBack: {
        const double c1 = 1.70158, c3 = c1 + 1;
        // Overshoots before settling, so results can pass 1: t = 0.5 gives about 1.088.
        return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
    }
    case Easing::OutElastic: {
        const double c4 = 2 * std::numbers::pi / 3;
        // A sine around 1 whose swing shrinks as t grows, so this one passes 1 as well.
        return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * c4) + 1;
    }
    }
    return t;
}

} // namespace engine
