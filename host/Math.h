#pragma once
// Vector, quaternion and matrix types of the host (GLM), and the host's axis conventions.
//
// Axes: +x right, +y up, +z forward (the direction a camera looks). Euler angles are in degrees and
// apply Z, then X, then Y, as the scene editor's rotations do.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Host {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

// RGBA colour, components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// A half-line from `origin` along the unit vector `direction`.
struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A plane through the point at `distance` along `normal` from the origin (n·p + distance = 0).
struct Plane {
    Vector3 normal{0, 0, 1};
    float distance = 0;
    Plane() = default;
    Plane(const Vector3& inNormal, const Vector3& inPoint);
    // Distance along the ray to the plane; false when the ray is parallel or points away.
    bool Raycast(const Ray& ray, float& enter) const;
};

namespace Math {
inline const Vector3 Forward{0, 0, 1};
inline const Vector3 Up{0, 1, 0};
inline const Vector3 Right{1, 0, 0};

// Rotation from Euler angles in degrees (Z, then X, then Y).
Quaternion Euler(const Vector3& degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation.
Vector3 EulerAngles(const Quaternion& rotation);
// Rotation that looks along `forward` with `up` as near up as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up);
// Rotation of `degrees` about `axis`.
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Translation, rotation, scale matrix.
Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
} // namespace Math

} // namespace Host
