#pragma once
// Animation clips: keyframe curves bound to properties of objects found by path.
//
// Rules:
// - A binding names an object by its path below the object that plays the clip ("Bones/Hip/Knee";
//   a trailing "/" is allowed; "" is the player's own object) and one of the transform's properties:
//   "localPosition.x|y|z", "localScale.x|y|z", "localRotation.x|y|z|w".
// - Positions and scales interpolate linearly per component. The four rotation curves of an object
//   are read together: between keys they share, the quaternions are interpolated on the sphere;
//   curves without shared keys are read per component and normalised.
// - EnsureQuaternionContinuity flips the sign of rotation keys where needed so each key lies in the
//   same hemisphere as the one before it: interpolation then takes the short way round.
// - The clip's length is the time of its last key; a looping clip wraps time into [0, length).

#include "host/Math.h"
#include "host/animation/AnimationCurve.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Host {

class SceneObject;

enum class WrapMode { Once, Loop };

class AnimationClip {
public:
    struct Binding {
        std::string path;
        std::string property;
        AnimationCurve curve;
    };

    std::string name;
    float frameRate = 60;
    WrapMode wrapMode = WrapMode::Once;

    // Sets (or with an empty curve, removes) the curve of one property of the object at `path`.
    void SetCurve(const std::string& path, const std::string& property, AnimationCurve curve);
    const AnimationCurve* FindCurve(const std::string& path, const std::string& property) const;
    const std::vector<Binding>& bindings() const { return m_bindings; }
    void ClearCurves() { m_bindings.clear(); }

    float length() const;
    void EnsureQuaternionContinuity();

    // Poses the objects below `root` as the clip stands at `time` (wrapped when looping). Paths that
    // lead nowhere are skipped.
    void SampleAnimation(SceneObject& root, float time) const;

private:
    std::vector<Binding> m_bindings;
};

} // namespace Host
