#pragma once
// Host internals: the Bullet objects behind a rigid body and a collider.

#include "host/Math.h"
#include "host/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace Host {

struct Rigidbody::Data {
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btSphereShape> shape;
    std::unique_ptr<btRigidBody> body;
    btVector3 pendingImpulse{0, 0, 0}; // impulse of forces added since the last step, Bullet units
    Vector3 lastPosition{0, 0, 0};     // pose in the world's space as last synced, to spot teleports
    Quaternion lastRotation{1, 0, 0, 0};
    float appliedMass = -1;
    unsigned appliedConstraints = ~0u; // none applied yet
};

struct Collider::Data {
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btSphereShape> shape;      // static colliders only
    std::unique_ptr<btCollisionObject> object; // static colliders only
};

} // namespace Host
