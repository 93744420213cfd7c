/*
 * Computes the power and damped-cosine easing curves, and registers each interpolator class with
 * host reflection under a string name, with its base class and parameters. The curves keep no
 * state between calls, so a result depends only on the time passed in and the current parameters.
 */
#include "framework/interpolators/Interpolators.h"

#include "host/Reflect.h"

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
    // With curve 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875; both
    // formulas approach 0.5 at the midpoint, so there is no jump.
    if (t < 0.5f) return 0.5f * std::pow(2.0f * t, c);
    return 1.0f - 0.5f * std::pow(2.0f - 2.0f * t, c);
}

float BounceInterpolator::Interpolate(float t) {
    // Amplitude divides, so it must not be zero; a larger one makes the swing die out more slowly.
    // With 0.1 the factor at t = 1 is E^-10, about 0.00005, so the curve ends close to 1 but not
    // exactly on it.
    return 1.0f - std::pow(E, -t / amplitude) * std::cos(frequency * t);
}

} // namespace Halcyra

HOST_REFLECT(Halcyra::BaseInterpolator, "Halcyra.BaseInterpolator", void) {}
HOST_REFLECT(Halcyra::LinearInterpolator, "Halcyra.LinearInterpolator", Halcyra::BaseInterpolator) {}
HOST_REFLECT(Halcyra::AccelerateInterpolator, "Halcyra.AccelerateInterpolator", Halcyra::BaseInterpolator) {
    c.Field("curve", &Halcyra::AccelerateInterpolator::curve);
}
HOST_REFLECT(Halcyra::DecelerateInterpolator, "Halcyra.DecelerateInterpolator", Halcyra::BaseInterpolator) {
    c.Field("curve", &Halcyra::DecelerateInterpolator::curve);
    c.Method("SetCurve", &Halcyra::DecelerateInterpolator::SetCurve);
}
HOST_REFLECT(Halcyra::AccelDecelInterpolator, "Halcyra.AccelDecelInterpolator", Halcyra::BaseInterpolator) {
    c.Field("curve", &Halcyra::AccelDecelInterpolator::curve);
}
HOST_REFLECT(Halcyra::BounceInterpolator, "Halcyra.BounceInterpolator", Halcyra::BaseInterpolator) {
    c.Field("amplitude", &Halcyra::BounceInterpolator::amplitude);
    c.Field("frequency", &Halcyra::BounceInterpolator::frequency);
    c.Method("SetAmplitude", &Halcyra::BounceInterpolator::SetAmplitude);
    c.Method("SetFrequency", &Halcyra::BounceInterpolator::SetFrequency);
}
