#include "framework/interpolators/Interpolators.h"

#include <cmath>

namespace Halcyra {

float AccelerateInterpolator::Interpolate(float t) {
    return std::pow(t, static_cast<float>(curve));
}

float DecelerateInterpolator::Interpolate(float t) {
    return 1.0f - std::pow(1.0f - t, static_cast<float>(curve));
}

float AccelDecelInterpolator::Interpolate(float t) {
    float c = static_cast<float>(curve);
    if (t < 0.5f) return 0.5f * std::pow(2.0f * t, c);
    return 1.0f - 0.5f * std::pow(2.0f - 2.0f * t, c);
}

float BounceInterpolator::Interpolate(float t) {
    return 1.0f - std::pow(E, -t / amplitude) * std::cos(frequency * t);
}

} // namespace Halcyra
