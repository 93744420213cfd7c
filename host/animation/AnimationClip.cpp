/*
 * Stores keyframe curves by object path and property name, and poses a tree of objects from them.
 * Sampling wraps the time if the clip loops, sorts the curves by object and transform part, then
 * finds each object and writes its position, scale and rotation. Rotation curves are handled as a
 * set of four, both when sampled and when their signs are made continuous.
 */
#include "host/animation/AnimationClip.h"

#include "host/SceneObject.h"
#include "host/Transform.h"

#include <algorithm>
#include <cmath>

namespace Host {

namespace {
const char* const ROTATION[4] = {"localRotation.x", "localRotation.y", "localRotation.z", "localRotation.w"};

// Drops every trailing slash: "Bones/Hip/" becomes "Bones/Hip", and "/" becomes empty, which
// SampleAnimation takes as the root itself.
std::string Trimmed(const std::string& path) {
    std::string p = path;
    while (!p.empty() && p.back() == '/')
        p.pop_back();
    return p;
}

// Compares key counts first, so the inner loop cannot run past a shorter curve. Times must match
// exactly, without tolerance. Four empty curves count as equal, which is why SampleRotation also
// checks the length.
bool SameTimes(const AnimationCurve* c[4]) {
    for (int i = 1; i < 4; ++i) {
        if (c[i]->length() != c[0]->length()) return false;
        for (int k = 0; k < c[0]->length(); ++k)
            if (c[i]->keys()[size_t(k)].time != c[0]->keys()[size_t(k)].time) return false;
    }
    return true;
}

Quaternion KeyQuaternion(const AnimationCurve* c[4], int k) {
    Quaternion q;
    q.x = c[0]->keys()[size_t(k)].value;
    q.y = c[1]->keys()[size_t(k)].value;
    q.z = c[2]->keys()[size_t(k)].value;
    q.w = c[3]->keys()[size_t(k)].value;
    return q;
}

Quaternion SampleRotation(const AnimationCurve* c[4], float time) {
    Quaternion q;
    if (SameTimes(c) && c[0]->length() > 0) {
        int key;
        float f;
        c[0]->Locate(time, key, f);
        q = KeyQuaternion(c, key);
        // Locate gives a fraction above 0 only when a next key exists, so key + 1 stays in range.
        if (f > 0) q = glm::slerp(q, KeyQuaternion(c, key + 1), f);
    } else {
        q.x = c[0]->Evaluate(time);
        q.y = c[1]->Evaluate(time);
        q.z = c[2]->Evaluate(time);
        q.w = c[3]->Evaluate(time);
    }
    // Blending components separately shortens the quaternion, so it is scaled back to unit length.
    // A length near 0 has no usable direction and yields the identity instead of a division by
    // almost nothing.
    float n = glm::length(q);
    return n > 1e-8f ? q / n : Quaternion(1, 0, 0, 0);
}
} // namespace

void AnimationClip::SetCurve(const std::string& path, const std::string& property, AnimationCurve curve) {
    auto at = std::find_if(m_bindings.begin(), m_bindings.end(),
                           [&](const Binding& b) { return b.path == path && b.property == property; });
    if (curve.length() == 0) {
        if (at != m_bindings.end()) m_bindings.erase(at);
        return;
    }
    if (at != m_bindings.end())
        at->curve = std::move(curve);
    else
        m_bindings.push_back({path, property, std::move(curve)});
}

const AnimationCurve* AnimationClip::FindCurve(const std::string& path, const std::string& property) const {
    for (const Binding& b : m_bindings)
        if (b.path == path && b.property == property) return &b.curve;
    return nullptr;
}

float AnimationClip::length() const {
    float end = 0;
    for (const Binding& b : m_bindings)
        end = std::max(end, b.curve.endTime());
    return end;
}

void AnimationClip::EnsureQuaternionContinuity() {
    // A new entry starts with four null pointers, so a path lacking one rotation curve is
    // recognised and skipped below. The pointers lead into m_bindings, which must not grow or
    // shrink while they are used.
    std::map<std::string, AnimationCurve* [4]> byPath;
    for (Binding& b : m_bindings)
        for (int i = 0; i < 4; ++i)
            if (b.property == ROTATION[i]) byPath[b.path][i] = &b.curve;
    for (auto& [path, c] : byPath) {
        if (!c[0] || !c[1] || !c[2] || !c[3]) continue;
        const AnimationCurve* read[4] = {c[0], c[1], c[2], c[3]};
        // Keys are paired by index below, which makes sense only if the four curves share their
        // times.
        if (!SameTimes(read)) continue;
        // A quaternion and its negative are the same rotation, so flipping all four signs changes
        // no pose at the key. `read` points at the curves being edited, so each key is compared
        // with its already corrected predecessor: w values 1, -1, -1 (x, y, z at 0) become 1, 1,
        // -1 and then 1, 1, 1.
        for (int k = 1; k < c[0]->length(); ++k) {
            Quaternion prev = KeyQuaternion(read, k - 1), q = KeyQuaternion(read, k);
            if (glm::dot(prev, q) >= 0) continue;
            for (int i = 0; i < 4; ++i)
                c[i]->mutableKeys()[size_t(k)].value = -c[i]->mutableKeys()[size_t(k)].value;
        }
    }
}

void AnimationClip::SampleAnimation(SceneObject& root, float time) const {
    float end = length();
    // With a length of 2, time 5 becomes 1, time 2 becomes 0, and -0.5 stays negative after fmod
    // and is raised to 1.5. A length of 0 is left out because fmod by 0 gives no number.
    if (wrapMode == WrapMode::Loop && end > 0) {
        time = std::fmod(time, end);
        if (time < 0) time += end;
    }
    // Gather per object: position, scale and rotation curves.
    struct Target {
        const AnimationCurve* position[3] = {};
        const AnimationCurve* scale[3] = {};
        const AnimationCurve* rotation[4] = {};
    };
    std::map<std::string, Target> targets;
    for (const Binding& b : m_bindings) {
        Target& t = targets[b.path];
        const std::string& p = b.property;
        // Splits "localScale.y" into "localScale" and 'y'. The size test comes first because
        // size() - 2 would wrap around for shorter names.
        if (p.size() < 2 || p[p.size() - 2] != '.') continue;
        char axis = p.back();
        std::string base = p.substr(0, p.size() - 2);
        int i = axis == 'x' ? 0 : axis == 'y' ? 1 : axis == 'z' ? 2 : axis == 'w' ? 3 : -1;
        if (i < 0) continue;
        // Index 3 (w) exists only in the rotation array; the i < 3 tests keep it out of the
        // three-element ones.
        if (base == "localPosition" && i < 3)
            t.position[i] = &b.curve;
        else if (base == "localScale" && i < 3)
            t.scale[i] = &b.curve;
        else if (base == "localRotation")
            t.rotation[i] = &b.curve;
    }
    for (auto& [path, t] : targets) {
        std::string p = Trimmed(path);
        SceneObject* object = p.empty() ? &root : root.Find(p);
        if (!object) continue;
        Transform* tr = object->transform();
        if (t.position[0] || t.position[1] || t.position[2]) {
            // Starts from the current value so that components without a curve keep what they
            // have.
            Vector3 v = tr->localPosition();
            for (int i = 0; i < 3; ++i)
                if (t.position[i]) v[i] = t.position[i]->Evaluate(time);
            tr->setLocalPosition(v);
        }
        if (t.scale[0] || t.scale[1] || t.scale[2]) {
            Vector3 v = tr->localScale();
            for (int i = 0; i < 3; ++i)
                if (t.scale[i]) v[i] = t.scale[i]->Evaluate(time);
            tr->setLocalScale(v);
        }
        // Three components do not determine the stored rotation, so an incomplete set leaves the
        // object's rotation untouched.
        if (t.rotation[0] && t.rotation[1] && t.rotation[2] && t.rotation[3])
            tr->setLocalRotation(SampleRotation(t.rotation, time));
    }
}

} // namespace Host
