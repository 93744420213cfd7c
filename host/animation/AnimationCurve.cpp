/*
 * Holds a time-sorted list of keys and reads values between them. Locate finds the segment, and
 * Evaluate blends its two ends; both rely on the order that the constructor and AddKey keep.
 */
#include "host/animation/AnimationCurve.h"

#include <algorithm>

namespace Host {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(float time, float value) {
    auto at = std::lower_bound(m_keys.begin(), m_keys.end(), time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != m_keys.end() && at->time == time)
        at->value = value;
    else
        m_keys.insert(at, {time, value});
}

void AnimationCurve::Locate(float time, int& key, float& fraction) const {
    key = 0;
    fraction = 0;
    if (m_keys.size() < 2 || time <= m_keys.front().time) return;
    // Finds the first key after `time`. With keys at 0, 1 and 3, time 2 finds index 2, so key is 1
    // and the fraction is (2 - 1) / (3 - 1) = 0.5.
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    if (next == m_keys.end()) {
        key = int(m_keys.size()) - 1;
        return;
    }
    key = int(next - m_keys.begin()) - 1;
    const Keyframe& a = m_keys[size_t(key)];
    float span = next->time - a.time;
    fraction = span > 0 ? (time - a.time) / span : 0.0f;
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0;
    int key;
    float f;
    Locate(time, key, f);
    float a = m_keys[size_t(key)].value;
    // At the last key there is no key + 1 to read, and Locate reports fraction 0 there.
    if (f == 0) return a;
    return a + (m_keys[size_t(key) + 1].value - a) * f;
}

} // namespace Host
