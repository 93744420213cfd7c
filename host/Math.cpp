/*
 * Implements the plane test and the rotation and matrix helpers on top of GLM. Euler and
 * EulerAngles must agree on the same rotation order, since the second reads its angles from matrix
 * elements that have their meaning only in that order.
 */
#include "host/Math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace Host {

// The normal may have any length except zero. Normal (0, 2, 0) and point (0, 3, 0) give normal (0,
// 1, 0) and distance -3.
Plane::Plane(const Vector3& inNormal, const Vector3& inPoint)
    : normal(glm::normalize(inNormal)), distance(-glm::dot(glm::normalize(inNormal), inPoint)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float denom = glm::dot(ray.direction, normal);
    // For that plane and a ray from the origin straight up, num is 3 and denom is 1, so enter is
    // 3. Pointing down, enter is -3 and the result is false.
    float num = -glm::dot(ray.origin, normal) - distance;
    if (std::abs(denom) < 1e-12f) {
        enter = 0;
        return false;
    }
    enter = num / denom;
    return enter > 0;
}

} // namespace Host

namespace Host::Math {

namespace {
float Wrap360(float degrees) {
    // fmod keeps the sign: -90 stays -90 and becomes 270 on the next line.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0; // keep 359.99995 from showing instead of 0
    return d;
}
} // namespace

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quaternion Euler(const Vector3& d) {
    // The rightmost factor acts first, which gives Z, then X, then Y.
    return AngleAxis(d.y, Up) * AngleAxis(d.x, Right) * AngleAxis(d.z, Forward);
}

Vector3 EulerAngles(const Quaternion& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q)); // m[column][row]
    float sx = -m[2][1];
    float x, y, z;
    // Looking almost straight up or down, Y and Z turn about the same axis and cannot be told
    // apart. Z is set to 0 and Y takes the whole turn.
    if (std::abs(sx) > 0.99999f) {
        x = std::copysign(glm::half_pi<float>(), sx);
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    } else {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::length(forward) < 1e-8f) return Quaternion(1, 0, 0, 0);
    Vector3 z = glm::normalize(forward);
    Vector3 x = glm::cross(up, z);
    // When up is parallel to forward their cross product vanishes, so another axis that is clearly
    // not parallel to forward stands in.
    if (glm::length(x) < 1e-6f) x = glm::cross(std::abs(z.y) < 0.9f ? Up : Right, z);
    x = glm::normalize(x);
    Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 m = glm::mat4_cast(rotation);
    // Scaling the columns applies the scale before the rotation, along the object's own axes.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1);
    return m;
}

} // namespace Host::Math
