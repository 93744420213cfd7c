#include "host/physics/PhysicsWorld.h"

#include "host/Loop.h"
#include "host/Transform.h"
#include "host/World.h"
#include "host/physics/Physics.h"
#include "host/physics/PhysicsData.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace Host {

// ---- conversions -----------------------------------------------------------------------------------------

namespace {
btVector3 Bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 Gl(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion Bt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion Gl(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
constexpr float S = PhysicsWorld::kScale;

void OnStep(float dt) {
    Physics::Step(dt);
}
} // namespace

struct PhysicsWorld::Impl {
    Transform* space = nullptr;
    Ref<Transform> spaceRef;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> statics;
};

PhysicsWorld::PhysicsWorld(Transform* space) : m(std::make_unique<Impl>()) {
    m->space = space;
    m->spaceRef = space;
    m->world.setGravity(btVector3(0, 0, 0)); // each body carries its own gravity
    // Packed nuclei rest under a steady pull: resolve every penetration by position, never by adding
    // velocity, or the ball keeps trembling.
    m->world.getSolverInfo().m_splitImpulse = true;
    m->world.getSolverInfo().m_splitImpulsePenetrationThreshold = 1e30f;
    m->world.getSolverInfo().m_numIterations = 4;
    All().push_back(this);
}

PhysicsWorld::~PhysicsWorld() {
    for (Rigidbody* b : std::vector<Rigidbody*>(m->bodies))
        RemoveBody(b);
    for (Collider* c : std::vector<Collider*>(m->statics))
        RemoveStatic(c);
    std::erase(All(), this);
}

std::vector<PhysicsWorld*>& PhysicsWorld::All() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

PhysicsWorld& PhysicsWorld::Default() {
    static PhysicsWorld world(nullptr);
    return world;
}

PhysicsWorld& PhysicsWorld::For(const Component* component) {
    for (SceneObject* o = component->sceneObject()->parent(); o; o = o->parent())
        if (auto* island = o->GetComponent<PhysicsIsland>(); island && island->isActiveAndEnabled())
            return island->world();
    return Default();
}

bool PhysicsWorld::empty() const {
    return m->bodies.empty() && m->statics.empty();
}

Vector3 PhysicsWorld::ToSpace(const Vector3& p) const {
    return m->space ? m->space->InverseTransformPoint(p) : p;
}
Vector3 PhysicsWorld::FromSpace(const Vector3& p) const {
    return m->space ? m->space->TransformPoint(p) : p;
}
Vector3 PhysicsWorld::VectorToSpace(const Vector3& v) const {
    return m->space ? m->space->InverseTransformVector(v) : v;
}
Vector3 PhysicsWorld::VectorFromSpace(const Vector3& v) const {
    return m->space ? m->space->TransformVector(v) : v;
}
Quaternion PhysicsWorld::RotationToSpace(const Quaternion& q) const {
    return m->space ? glm::inverse(m->space->rotation()) * q : q;
}
Quaternion PhysicsWorld::RotationFromSpace(const Quaternion& q) const {
    return m->space ? m->space->rotation() * q : q;
}

// ---- membership ----------------------------------------------------------------------------------------

namespace {
// Pose of a component's object in a world's space; direct children of the space read local values.
void PoseInSpace(const PhysicsWorld& w, Transform* space, Transform* t, Vector3& position,
                 Quaternion& rotation) {
    if (space && t->parent() == space) {
        position = t->localPosition();
        rotation = t->localRotation();
        return;
    }
    position = w.ToSpace(t->position());
    rotation = w.RotationToSpace(t->rotation());
}

float ColliderRadius(Rigidbody* body, SphereCollider*& collider) {
    collider = body->GetComponent<SphereCollider>();
    if (collider && !collider->isActiveAndEnabled()) collider = nullptr;
    return collider ? collider->radius * std::max({body->transform()->lossyScale().x, 1e-6f}) : 0.01f;
}
} // namespace

void PhysicsWorld::AddBody(Rigidbody* body) {
    auto& d = *body->m_data;
    if (d.world) d.world->RemoveBody(body);
    SphereCollider* collider = nullptr;
    float radius = ColliderRadius(body, collider);
    // A collider that stood alone until now moves with the body from here on.
    if (collider && collider->m_data->world && collider->m_data->object)
        collider->m_data->world->RemoveStatic(collider);
    d.shape = std::make_unique<btSphereShape>(radius * S);
    Vector3 position;
    Quaternion rotation;
    PoseInSpace(*this, m->space, body->transform(), position, rotation);
    btTransform start(Bt(rotation), Bt(position * S));
    float mass = body->isKinematic ? 0.0f : std::max(body->mass, 1e-6f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) d.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, d.shape.get(), inertia);
    info.m_startWorldTransform = start;
    info.m_friction = 0.0f;
    info.m_restitution = 0.0f;
    d.body = std::make_unique<btRigidBody>(info);
    d.appliedMass = body->isKinematic ? 0.0f : body->mass;
    d.body->setUserPointer(collider ? static_cast<Collider*>(collider) : nullptr);
    d.body->setFlags(d.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (body->isKinematic)
        d.body->setCollisionFlags(d.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (!collider || collider->isTrigger)
        d.body->setCollisionFlags(d.body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    d.world = this;
    d.lastPosition = position;
    d.lastRotation = rotation;
    d.pendingImpulse = btVector3(0, 0, 0);
    m->world.addRigidBody(d.body.get());
    body->ApplySettings();
    m->bodies.push_back(body);
    if (collider) collider->m_data->world = this;
    Loop::OnPhysicsStep -= Delegate<float>(&OnStep);
    Loop::OnPhysicsStep += Delegate<float>(&OnStep);
}

void PhysicsWorld::RemoveBody(Rigidbody* body) {
    auto& d = *body->m_data;
    if (d.world != this) return;
    if (d.body) m->world.removeRigidBody(d.body.get());
    d.body.reset();
    d.shape.reset();
    d.world = nullptr;
    std::erase(m->bodies, body);
    if (auto* c = body->GetComponent<SphereCollider>(); c && c->m_data->world == this && !c->m_data->object)
        c->m_data->world = nullptr;
}

void PhysicsWorld::AddStatic(Collider* collider) {
    auto& d = *collider->m_data;
    if (d.world) d.world->RemoveStatic(collider);
    d.shape = std::make_unique<btSphereShape>(collider->WorldRadius() * S);
    d.object = std::make_unique<btCollisionObject>();
    d.object->setCollisionShape(d.shape.get());
    d.object->setUserPointer(collider);
    if (collider->isTrigger) d.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    d.world = this;
    m->world.addCollisionObject(d.object.get());
    m->statics.push_back(collider);
    SyncFromTransforms();
    Loop::OnPhysicsStep -= Delegate<float>(&OnStep);
    Loop::OnPhysicsStep += Delegate<float>(&OnStep);
}

void PhysicsWorld::RemoveStatic(Collider* collider) {
    auto& d = *collider->m_data;
    if (d.world != this) return;
    if (d.object) m->world.removeCollisionObject(d.object.get());
    d.object.reset();
    d.shape.reset();
    d.world = nullptr;
    std::erase(m->statics, collider);
}

// ---- stepping ------------------------------------------------------------------------------------------

void PhysicsWorld::SyncFromTransforms() {
    if (m->space && !m->spaceRef) return;
    for (Collider* c : m->statics) {
        auto* sphere = dynamic_cast<SphereCollider*>(c);
        Vector3 center = sphere ? sphere->center : Vector3(0);
        Vector3 p = ToSpace(c->transform()->TransformPoint(center));
        c->m_data->object->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(p * S)));
        float r = c->WorldRadius() * S;
        if (std::abs(c->m_data->shape->getRadius() - r) > 1e-6f) {
            c->m_data->shape->setUnscaledRadius(r);
            m->world.updateSingleAabb(c->m_data->object.get());
        }
    }
    for (Rigidbody* b : m->bodies) {
        auto& d = *b->m_data;
        Vector3 position;
        Quaternion rotation;
        PoseInSpace(*this, m->space, b->transform(), position, rotation);
        bool moved = glm::any(glm::notEqual(position, d.lastPosition)) ||
                     glm::any(glm::notEqual(
                         glm::vec4(rotation.x, rotation.y, rotation.z, rotation.w),
                         glm::vec4(d.lastRotation.x, d.lastRotation.y, d.lastRotation.z, d.lastRotation.w)));
        if (!moved && !b->isKinematic) continue;
        btTransform pose(Bt(rotation), Bt(position * S));
        d.body->setWorldTransform(pose);
        d.body->setInterpolationWorldTransform(pose);
        d.body->activate();
        d.lastPosition = position;
        d.lastRotation = rotation;
    }
}

void PhysicsWorld::Step(float dt) {
    Prepare(dt);
    Simulate(dt);
    Finish();
}

void PhysicsWorld::Prepare(float dt) {
    if (empty() || (m->space && !m->spaceRef)) return;
    SyncFromTransforms();
    for (Rigidbody* b : m->bodies) {
        auto& d = *b->m_data;
        if (!d.pendingImpulse.isZero()) {
            d.body->activate();
            d.body->applyCentralImpulse(d.pendingImpulse);
            d.pendingImpulse.setZero();
        }
        b->ApplySettings(); // fields set since the last step (mass, drag, gravity)
        if (b->drag > 0) d.body->setLinearVelocity(d.body->getLinearVelocity() / (1 + b->drag * dt));
        if (b->angularDrag > 0)
            d.body->setAngularVelocity(d.body->getAngularVelocity() / (1 + b->angularDrag * dt));
        if (b->useGravity && !b->isKinematic) d.body->setGravity(Bt(VectorToSpace(Physics::gravity) * S));
    }
}

void PhysicsWorld::Simulate(float dt) {
    if (empty() || (m->space && !m->spaceRef)) return;
    m->world.stepSimulation(dt, 0);
}

void PhysicsWorld::Finish() {
    if (empty() || (m->space && !m->spaceRef)) return;
    for (Rigidbody* b : m->bodies) {
        if (b->isKinematic) continue;
        auto& d = *b->m_data;
        const btTransform& pose = d.body->getWorldTransform();
        Vector3 position = Gl(pose.getOrigin()) / S;
        Quaternion rotation = glm::normalize(Gl(pose.getRotation()));
        Transform* t = b->transform();
        if (m->space && t->parent() == m->space) {
            t->setLocalPosition(position);
            t->setLocalRotation(rotation);
        } else {
            t->setPosition(FromSpace(position));
            t->setRotation(RotationFromSpace(rotation));
        }
        PoseInSpace(*this, m->space, t, d.lastPosition, d.lastRotation);
    }
}

// ---- queries -------------------------------------------------------------------------------------------

void PhysicsWorld::Raycast(const Ray& ray, float maxDistance, unsigned mask, std::vector<RaycastHit>& hits) {
    if (empty() || (m->space && !m->spaceRef)) return;
    SyncFromTransforms();
    float reach = std::min(maxDistance, 1e4f);
    Vector3 from = ToSpace(ray.origin) * S, to = ToSpace(ray.GetPoint(reach)) * S;
    btCollisionWorld::AllHitsRayResultCallback callback(Bt(from), Bt(to));
    m->world.rayTest(Bt(from), Bt(to), callback);
    for (int i = 0; i < callback.m_collisionObjects.size(); ++i) {
        auto* collider = static_cast<Collider*>(callback.m_collisionObjects[i]->getUserPointer());
        if (!collider || collider->isTrigger || !((mask >> collider->sceneObject()->layer) & 1u)) continue;
        RaycastHit hit;
        hit.collider = collider;
        hit.rigidbody = collider->attachedRigidbody();
        hit.point = FromSpace(Gl(callback.m_hitPointWorld[i]) / S);
        hit.normal = glm::normalize(VectorFromSpace(Gl(callback.m_hitNormalWorld[i])));
        hit.distance = glm::length(hit.point - ray.origin);
        if (hit.distance <= maxDistance) hits.push_back(hit);
    }
}

void PhysicsWorld::Overlap(const Vector3& center, float radius, unsigned mask, std::vector<Collider*>& out) {
    auto test = [&](Collider* c) {
        if (!c || !((mask >> c->sceneObject()->layer) & 1u)) return;
        auto* sphere = dynamic_cast<SphereCollider*>(c);
        Vector3 p = c->transform()->TransformPoint(sphere ? sphere->center : Vector3(0));
        if (glm::length(p - center) <= radius + c->WorldRadius()) out.push_back(c);
    };
    for (Collider* c : m->statics)
        test(c);
    for (Rigidbody* b : m->bodies)
        test(static_cast<Collider*>(b->m_data->body->getUserPointer()));
}

} // namespace Host
