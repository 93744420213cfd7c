#pragma once
// Interpolators: map the normalised elapsed time of an animation to its progress.
//
// Shared data objects (held by std::shared_ptr), authored in scene files with their parameters or made
// at run time with the defaults. Input and output are never clamped; all arithmetic is in float.

namespace Halcyra {

class BaseInterpolator {
public:
    virtual ~BaseInterpolator() = default;
    // Progress at `elapsedTime` (usually in [0, 1]); the base returns its input unchanged.
    virtual float Interpolate(float elapsedTime) { return elapsedTime; }
};

// t
class LinearInterpolator : public BaseInterpolator {
public:
    float Interpolate(float t) override { return t; }
};

// t^curve: starts slow, ends fast.
class AccelerateInterpolator : public BaseInterpolator {
public:
    int curve = 2;
    float Interpolate(float t) override;
};

// 1 - (1 - t)^curve: starts fast, ends slow.
class DecelerateInterpolator : public BaseInterpolator {
public:
    int curve = 2;
    void SetCurve(int value) { curve = value; }
    float Interpolate(float t) override;
};

// Accelerates through the first half and decelerates through the second (the second half from 0.5 on).
class AccelDecelInterpolator : public BaseInterpolator {
public:
    int curve = 2;
    float Interpolate(float t) override;
};

// 1 - E^(-t / amplitude) * cos(frequency * t): overshoots 1 early, then settles in a damped oscillation.
class BounceInterpolator : public BaseInterpolator {
public:
    // Euler's number in single precision.
    static constexpr float E = 2.7182817f;
    float amplitude = 0.1f;
    float frequency = 20.0f;
    void SetAmplitude(float value) { amplitude = value; }
    void SetFrequency(float value) { frequency = value; }
    float Interpolate(float t) override;
};

} // namespace Halcyra
