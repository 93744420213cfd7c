/*
 * Checks the easing curves that map a time to a progress value. Rows of a table each build an
 * interpolator, evaluate it at one time and compare the result within a tolerance, while separate
 * tests cover defaults, the bounce's overshoot, its setters and use through a shared base pointer.
 * Times outside 0 to 1 appear in the table because the base and linear curves pass them through
 * unclamped.
 */
#include "framework/interpolators/Interpolators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using namespace Halcyra;

// Holds a factory rather than an instance, so the static table constructs no interpolator and the
// test builds its own when it runs.
struct CurveRow {
    const char* name;
    std::function<std::shared_ptr<BaseInterpolator>()> make;
    float t;
    float expected;
};

std::shared_ptr<BaseInterpolator> Accelerate(int curve) {
    auto i = std::make_shared<AccelerateInterpolator>();
    i->curve = curve;
    return i;
}
// Sets the exponent through SetCurve, where the two sibling helpers assign the field directly.
std::shared_ptr<BaseInterpolator> Decelerate(int curve) {
    auto i = std::make_shared<DecelerateInterpolator>();
    i->SetCurve(curve);
    return i;
}
std::shared_ptr<BaseInterpolator> AccelDecel(int curve) {
    auto i = std::make_shared<AccelDecelInterpolator>();
    i->curve = curve;
    return i;
}

const CurveRow kCurves[] = {
    {"BaseIdentity", [] { return std::make_shared<BaseInterpolator>(); }, 0.3f, 0.3f},
    {"BaseUnclamped", [] { return std::make_shared<BaseInterpolator>(); }, 1.7f, 1.7f},
    {"Linear0", [] { return std::make_shared<LinearInterpolator>(); }, 0.0f, 0.0f},
    {"Linear1", [] { return std::make_shared<LinearInterpolator>(); }, 1.0f, 1.0f},
    {"LinearNegative", [] { return std::make_shared<LinearInterpolator>(); }, -0.5f, -0.5f},
    {"Accelerate0", [] { return Accelerate(2); }, 0.0f, 0.0f},
    {"AccelerateHalf", [] { return Accelerate(2); }, 0.5f, 0.25f},
    {"Accelerate1", [] { return Accelerate(2); }, 1.0f, 1.0f},
    {"AccelerateCubic", [] { return Accelerate(3); }, 0.5f, 0.125f},
    {"AccelerateCurve1IsLinear", [] { return Accelerate(1); }, 0.37f, 0.37f},
    {"Decelerate0", [] { return Decelerate(2); }, 0.0f, 0.0f},
    {"DecelerateHalf", [] { return Decelerate(2); }, 0.5f, 0.75f},
    {"Decelerate1", [] { return Decelerate(2); }, 1.0f, 1.0f},
    {"DecelerateCurve1IsLinear", [] { return Decelerate(1); }, 0.37f, 0.37f},
    {"AccelDecel0", [] { return AccelDecel(2); }, 0.0f, 0.0f},
    {"AccelDecelQuarter", [] { return AccelDecel(2); }, 0.25f, 0.125f},
    {"AccelDecelHalfTakesSecondBranch", [] { return AccelDecel(2); }, 0.5f, 0.5f},
    {"AccelDecelThreeQuarters", [] { return AccelDecel(2); }, 0.75f, 0.875f},
    {"AccelDecel1", [] { return AccelDecel(2); }, 1.0f, 1.0f},
    {"AccelDecelCurve1IsLinear", [] { return AccelDecel(1); }, 0.37f, 0.37f},
    // Curve 3 tells the branches apart at 0.5: the first would give 0.5 too, so check just below.
    {"AccelDecelCubicBelowHalf", [] { return AccelDecel(3); }, 0.4f, 0.5f * 0.8f * 0.8f * 0.8f},
    {"Bounce0", [] { return std::make_shared<BounceInterpolator>(); }, 0.0f, 0.0f},
    {"BounceOvershootsEarly", [] { return std::make_shared<BounceInterpolator>(); }, 0.1f, 1.1531f},
    {"BounceAtOneNotQuiteOne", [] { return std::make_shared<BounceInterpolator>(); }, 1.0f, 0.99998f},
};

class InterpolatorCurve : public ::testing::TestWithParam<CurveRow> {};

TEST_P(InterpolatorCurve, MapsTimeToProgress) {
    const CurveRow& row = GetParam();
    EXPECT_NEAR(row.make()->Interpolate(row.t), row.expected, 1e-4f);
}

// GoogleTest builds the test names from these strings, so a new row needs a unique name made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Interpolator, InterpolatorCurve, ::testing::ValuesIn(kCurves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Interpolator, DefaultsAreTheDocumentedOnes) {
    EXPECT_EQ(AccelerateInterpolator().curve, 2);
    EXPECT_EQ(DecelerateInterpolator().curve, 2);
    EXPECT_EQ(AccelDecelInterpolator().curve, 2);
    BounceInterpolator bounce;
    EXPECT_FLOAT_EQ(bounce.amplitude, 0.1f);
    EXPECT_FLOAT_EQ(bounce.frequency, 20.0f);
    EXPECT_EQ(BounceInterpolator::E, 2.7182817f);
}

TEST(Interpolator, BounceExceedsOneUnclampedAndSettles) {
    BounceInterpolator bounce;
    float peak = 0;
    // Samples the range in steps of 0.001 because the highest point, about 1.23 near t = 0.134,
    // falls between the times used in the table.
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, bounce.Interpolate(i / 1000.0f));
    EXPECT_GT(peak, 1.15f);
    EXPECT_NEAR(bounce.Interpolate(0.9f), 1.0f, 1e-3f);
}

TEST(Interpolator, BounceSettersChangeTheCurve) {
    BounceInterpolator bounce;
    bounce.SetAmplitude(0.5f);
    bounce.SetFrequency(0.0f);
    // Without oscillation the curve is a plain exponential approach: 1 - e^(-t/0.5).
    EXPECT_NEAR(bounce.Interpolate(0.5f), 1.0f - std::exp(-1.0f), 1e-5f);
}

TEST(Interpolator, SharedThroughBasePointer) {
    std::shared_ptr<BaseInterpolator> in = std::make_shared<DecelerateInterpolator>();
    std::shared_ptr<BaseInterpolator> alias = in;
    // The cast is valid only because the object was created as a DecelerateInterpolator. Both
    // pointers share it, so the change shows through the other one: 0.25 stays 0.25, where the
    // default curve of 2 would give 0.4375.
    static_cast<DecelerateInterpolator&>(*alias).SetCurve(1);
    EXPECT_FLOAT_EQ(in->Interpolate(0.25f), 0.25f);
}

} // namespace
