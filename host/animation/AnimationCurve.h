#pragma once
// Keyframe curves: one float over time, linear between keys.
//
// Rules:
// - Keys are kept sorted by time; a key added at the time of an existing key replaces its value.
// - Before the first key the curve holds the first value, after the last key the last value; an
//   empty curve reads 0.

#include <vector>

namespace Host {

struct Keyframe {
    float time = 0;
    float value = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    void AddKey(float time, float value);
    const std::vector<Keyframe>& keys() const { return m_keys; }
    std::vector<Keyframe>& mutableKeys() { return m_keys; }
    int length() const { return int(m_keys.size()); }
    float Evaluate(float time) const;
    // Where `time` falls: the last key at or before it (0 before the first) and the fraction of the
    // way to the next key (0 at and past the last key).
    void Locate(float time, int& key, float& fraction) const;
    // Time of the last key (0 when empty).
    float endTime() const { return m_keys.empty() ? 0.0f : m_keys.back().time; }

private:
    std::vector<Keyframe> m_keys;
};

} // namespace Host
