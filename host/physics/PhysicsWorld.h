#pragma once
// Host internals: one Bullet world, in world space or in an island's local space, scaled by kScale.

#include "host/Math.h"
#include "host/Object.h"

#include <memory>
#include <vector>

class btCollisionObject;

namespace Host {

class Component;
class Rigidbody;
class Collider;
class Transform;
struct RaycastHit;

class PhysicsWorld {
public:
    // Bullet units per scene unit.
    static constexpr float kScale = 50.0f;

    explicit PhysicsWorld(Transform* space);
    ~PhysicsWorld();

    // The default world, in world space.
    static PhysicsWorld& Default();
    // The world a component's object simulates in: its nearest strict ancestor's island, else the
    // default world. (An island's own object sits in the surrounding world.)
    static PhysicsWorld& For(const Component* component);
    static std::vector<PhysicsWorld*>& All();

    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    void AddStatic(Collider* collider);
    void RemoveStatic(Collider* collider);
    bool empty() const;

    void Step(float dt);
    // Step in three parts: Prepare and Finish touch the scene (main thread); Simulate only touches
    // this world's Bullet objects, so different worlds may simulate side by side.
    void Prepare(float dt);
    void Simulate(float dt);
    void Finish();
    // Brings static colliders and teleported bodies in line with their transforms.
    void SyncFromTransforms();
    void Raycast(const Ray& worldRay, float maxDistance, unsigned layerMask, std::vector<RaycastHit>& hits);
    void Overlap(const Vector3& worldCenter, float radius, unsigned layerMask, std::vector<Collider*>& out);

    // Space conversions (scene space of this world, not yet scaled).
    Vector3 ToSpace(const Vector3& world) const;
    Vector3 FromSpace(const Vector3& local) const;
    Vector3 VectorToSpace(const Vector3& world) const;
    Vector3 VectorFromSpace(const Vector3& local) const;
    Quaternion RotationToSpace(const Quaternion& world) const;
    Quaternion RotationFromSpace(const Quaternion& local) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace Host
