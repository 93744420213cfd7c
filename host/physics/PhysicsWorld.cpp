/*
 * Keeps rigid bodies and static sphere colliders in scaled physics spaces and moves poses between
 * them and the scene's transforms. A world without a space transform hands its bodies to Bullet's
 * pipeline, while a world with one copies them into plain spheres for the particle solver and
 * writes the results back into the same Bullet bodies. A step has to run Prepare, Simulate and
 * Finish in that order: transforms and pending forces go in, the simulation moves the bodies, and
 * poses come out. The pose last synced is kept with each body, so a transform changed by other
 * code shows up as a difference at the next sync. Ray casts sync first as well, whereas overlap
 * tests read the transforms directly.
 */
#include "host/physics/PhysicsWorld.h"

#include "host/Loop.h"
#include "host/Transform.h"
#include "host/World.h"
#include "host/physics/ParticleSolver.h"
#include "host/physics/Physics.h"
#include "host/physics/PhysicsData.h"

#include <LinearMath/btTransformUtil.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace Host {

// ---- conversions -----------------------------------------------------------------------------------------

namespace {
btVector3 Bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 Gl(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Bullet's constructor takes x, y, z, w, while the glm one below takes w first. Mixing the two
// orders still compiles but yields a different rotation.
btQuaternion Bt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion Gl(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
// Lengths, velocities and gravity are multiplied by S on the way into Bullet and divided by it on
// the way out; rotations and times are not scaled.
constexpr float S = PhysicsWorld::kScale;

void OnStep(float dt) {
    Physics::Step(dt);
}
} // namespace

// Bullet's whole pipeline, for the default world.
struct BulletWorld {
    // Declaration order matters: the world keeps pointers to the four objects above it, so it must
    // be built last and destroyed first.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

struct PhysicsWorld::Impl {
    // The raw pointer is the one used for conversions; the reference beside it is tested before a
    // step or a ray cast, so that work is skipped once the space is gone.
    Transform* space = nullptr;
    Ref<Transform> spaceRef;
    // The default world runs on Bullet's pipeline; islands hold only spheres (every collider here is
    // one), which the particle solver steps for a fraction of the cost. Both keep each body's state
    // in its btRigidBody, so bodies behave the same through either.
    std::unique_ptr<BulletWorld> bullet;
    ParticleSolver particles;
    // This and the next two vectors are scratch data refilled during a step; they stay here so
    // their storage is reused. Entry i of spheres belongs to bodies[i], and the statics follow
    // after the last body.
    std::vector<ParticleSolver::Sphere> spheres;
    std::vector<Vector3> push;
    std::vector<char> islandAwake;
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> statics;

    void SimulateParticles(float dt);
    void GatherSpheres(float dt);
    void SettleIslands();
    void Integrate(float dt);
    void UpdateActivation(float dt);
};

PhysicsWorld::PhysicsWorld(Transform* space) : m(std::make_unique<Impl>()) {
    m->space = space;
    m->spaceRef = space;
    // Packed nuclei rest under a steady pull: resolve every penetration by position, never by adding
    // velocity, or the ball keeps trembling (the particle solver does the same).
    if (!space) {
        m->bullet = std::make_unique<BulletWorld>();
        btDiscreteDynamicsWorld& world = m->bullet->world;
        world.setGravity(btVector3(0, 0, 0)); // each body carries its own gravity
        // Split impulse corrects overlap through a separate push that does not stay in the
        // velocity. Bullet falls back to the velocity for contacts whose distance exceeds the
        // threshold, and no contact distance reaches 1e30, so shallow overlaps are split too.
        world.getSolverInfo().m_splitImpulse = true;
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 1e30f;
        world.getSolverInfo().m_numIterations = 4;
    }
    // Calling All() inside the constructor also fixes the shutdown order: the static list is
    // complete before the default world is, so it is destroyed after it and the destructor can
    // still erase from it.
    All().push_back(this);
}

PhysicsWorld::~PhysicsWorld() {
    // Iterates over a copy because RemoveBody erases from m->bodies; the statics below need the
    // same.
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
    // The search starts at the parent, so an object that carries an island itself belongs to the
    // world outside it. Disabled or inactive islands are passed over in favour of the next one up.
    for (SceneObject* o = component->sceneObject()->parent(); o; o = o->parent())
        if (auto* island = o->GetComponent<PhysicsIsland>(); island && island->isActiveAndEnabled())
            return island->world();
    return Default();
}

bool PhysicsWorld::empty() const {
    return m->bodies.empty() && m->statics.empty();
}

// A null space means world space, so this and the conversions below return their input unchanged
// in the default world.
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
    // Takes the space's own turn off the left side. If the space and the body are both turned 90
    // degrees about Y in the world, the result is the identity.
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
    // Local values do not change when the space itself moves, so a child carried along by its
    // island still compares exactly equal to its last synced pose and is not taken for a teleport.
    if (space && t->parent() == space) {
        position = t->localPosition();
        rotation = t->localRotation();
        return;
    }
    position = w.ToSpace(t->position());
    rotation = w.RotationToSpace(t->rotation());
}

// Only the x scale counts, with a floor of 1e-6 so that a zero or negative scale still leaves a
// positive factor: radius 0.5 at scale 0.02 gives 0.01. With no enabled collider the out parameter
// becomes null and a radius of 0.01 stands in, since the body needs a shape anyway.
float ColliderRadius(Rigidbody* body, SphereCollider*& collider) {
    collider = body->GetComponent<SphereCollider>();
    if (collider && !collider->isActiveAndEnabled()) collider = nullptr;
    return collider ? collider->radius * std::max({body->transform()->lossyScale().x, 1e-6f}) : 0.01f;
}
} // namespace

void PhysicsWorld::AddBody(Rigidbody* body) {
    auto& d = *body->m_data;
    // A body belongs to one world at a time, so adding it again, even to the same world, first
    // tears down the old Bullet objects. The old body goes before its shape is replaced, because
    // it points to that shape.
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
    // Bullet treats mass zero as immovable, which is what a kinematic body needs. A dynamic body
    // is held at 1e-6 or more so that a mass of zero does not freeze it.
    float mass = body->isKinematic ? 0.0f : std::max(body->mass, 1e-6f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) d.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, d.shape.get(), inertia);
    info.m_startWorldTransform = start;
    info.m_friction = 0.0f;
    info.m_restitution = 0.0f;
    info.m_linearDamping = info.m_angularDamping = 0.0f; // drag is applied by the world each step
    info.m_linearSleepingThreshold = info.m_angularSleepingThreshold = 0.05f;
    d.body = std::make_unique<btRigidBody>(info);
    d.appliedMass = body->isKinematic ? 0.0f : body->mass;
    d.appliedConstraints = ~0u;
    // The pointer is stored as a Collider* and must be cast back to exactly that type, as Raycast
    // and Overlap do. It is null for a body without a collider, and both queries skip such bodies.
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
    // Kinematic bodies were built with mass zero, so Bullet flags them as static as well and they
    // take the second branch in an island.
    if (m->bullet)
        m->bullet->world.addRigidBody(d.body.get());
    else if (d.body->isStaticObject())
        d.body->setActivationState(ISLAND_SLEEPING); // as Bullet's world does
    // Membership changes shift indices: a new body moves every static one place further along in
    // spheres, so per-index data from an earlier step would no longer match.
    m->particles.Forget();
    body->ApplySettings();
    m->bodies.push_back(body);
    // A collider with a world but no collision object of its own is one carried by a body;
    // RemoveBody relies on this combination.
    if (collider) collider->m_data->world = this;
    // Removing the handler before adding it keeps a single subscription however many bodies and
    // colliders are added, so a physics step does not run several times.
    Loop::OnPhysicsStep -= Delegate<float>(&OnStep);
    Loop::OnPhysicsStep += Delegate<float>(&OnStep);
}

void PhysicsWorld::RemoveBody(Rigidbody* body) {
    auto& d = *body->m_data;
    // Does nothing for a body held by another world or by none, so repeated removal is harmless.
    if (d.world != this) return;
    // Bullet's world must let go of the body before it is destroyed, and the body must be
    // destroyed before the shape it points to.
    if (d.body && m->bullet) m->bullet->world.removeRigidBody(d.body.get());
    m->particles.Forget();
    d.body.reset();
    d.shape.reset();
    d.world = nullptr;
    std::erase(m->bodies, body);
    // Releases only a collider that was travelling with this body. One that has its own collision
    // object is registered as a static and is left to RemoveStatic.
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
    if (m->bullet) m->bullet->world.addCollisionObject(d.object.get());
    m->particles.Forget();
    m->statics.push_back(collider);
    // The new object has no pose yet; the sync gives it one at once instead of at the next step.
    // It also syncs everything else in this world.
    SyncFromTransforms();
    Loop::OnPhysicsStep -= Delegate<float>(&OnStep);
    Loop::OnPhysicsStep += Delegate<float>(&OnStep);
}

void PhysicsWorld::RemoveStatic(Collider* collider) {
    auto& d = *collider->m_data;
    if (d.world != this) return;
    if (d.object && m->bullet) m->bullet->world.removeCollisionObject(d.object.get());
    m->particles.Forget();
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
        // The centre offset has already gone through the object's transform, and a sphere looks
        // the same in any orientation, so the rotation can stay the identity.
        c->m_data->object->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(p * S)));
        float r = c->WorldRadius() * S;
        // The shape is resized in place when the scale or radius has changed. Bullet's broadphase
        // keeps its own bounding box, which has to be refreshed to match.
        if (std::abs(c->m_data->shape->getRadius() - r) > 1e-6f) {
            c->m_data->shape->setUnscaledRadius(r);
            if (m->bullet) m->bullet->world.updateSingleAabb(c->m_data->object.get());
        }
    }
    for (Rigidbody* b : m->bodies) {
        auto& d = *b->m_data;
        Vector3 position;
        Quaternion rotation;
        PoseInSpace(*this, m->space, b->transform(), position, rotation);
        // The comparison is exact on purpose: Finish stores the values as read back from the
        // transform, so an untouched body matches bit for bit and even a tiny move by code is
        // noticed.
        bool moved = glm::any(glm::notEqual(position, d.lastPosition)) ||
                     glm::any(glm::notEqual(
                         glm::vec4(rotation.x, rotation.y, rotation.z, rotation.w),
                         glm::vec4(d.lastRotation.x, d.lastRotation.y, d.lastRotation.z, d.lastRotation.w)));
        if (!moved && !b->isKinematic) continue;
        btTransform pose(Bt(rotation), Bt(position * S));
        d.body->setWorldTransform(pose);
        d.body->setInterpolationWorldTransform(pose);
        // A sleeping dynamic body has to wake after a teleport, or it would hang at its new place
        // without falling or colliding. Its velocity is left as it was.
        d.body->activate();
        d.lastPosition = position;
        d.lastRotation = rotation;
    }
}

// Prepare and Finish touch the scene's transforms; Simulate works only on the Bullet objects and
// the sphere copies.
void PhysicsWorld::Step(float dt) {
    Prepare(dt);
    Simulate(dt);
    Finish();
}

void PhysicsWorld::Prepare(float dt) {
    if (empty() || (m->space && !m->spaceRef)) return;
    SyncFromTransforms();
    // Gravity is a world direction, so an island that is tilted needs it expressed in its own
    // axes.
    const btVector3 gravity = Bt(VectorToSpace(Physics::gravity) * S);
    for (Rigidbody* b : m->bodies) {
        auto& d = *b->m_data;
        if (!d.pendingImpulse.isZero()) {
            // Wakes the body first, since a sleeping one would take the impulse but not move. The
            // impulse is then cleared so that it acts once.
            d.body->activate();
            d.body->applyCentralImpulse(d.pendingImpulse);
            d.pendingImpulse.setZero();
        }
        b->ApplySettings(); // fields set since the last step (mass, drag, gravity)
        // Dividing instead of multiplying by (1 - drag * dt) means a large drag can slow a body
        // towards zero but never reverse it. Drag 5 with dt 0.02 divides by 1.1, so a speed of 11
        // becomes 10.
        if (b->drag > 0) d.body->setLinearVelocity(d.body->getLinearVelocity() / (1 + b->drag * dt));
        if (b->angularDrag > 0)
            d.body->setAngularVelocity(d.body->getAngularVelocity() / (1 + b->angularDrag * dt));
        // Bullet turns this acceleration into a force using the body's current mass, so it has to
        // come after ApplySettings.
        if (b->useGravity && !b->isKinematic) d.body->setGravity(gravity);
    }
}

void PhysicsWorld::Simulate(float dt) {
    if (empty() || (m->space && !m->spaceRef)) return;
    // Zero substeps makes Bullet advance by exactly dt in one step, without saving up time or
    // interpolating poses.
    if (m->bullet)
        m->bullet->world.stepSimulation(dt, 0);
    else
        m->SimulateParticles(dt);
}

// ---- the particle solver's step --------------------------------------------------------------------------
// The same step as Bullet's world takes for these bodies: gravity and forces, contacts, motion, then
// sleeping by islands of touching bodies.

void PhysicsWorld::Impl::SimulateParticles(float dt) {
    if (dt <= 0) return;
    // The order matters: the later calls read the gathered spheres, SettleIslands can still change
    // which of them move, and Integrate needs both the solved velocities and the push filled in by
    // Solve.
    GatherSpheres(dt);
    particles.FindPairs(spheres);
    SettleIslands();
    particles.Solve(spheres, dt, push);
    Integrate(dt);
    UpdateActivation(dt);
}

void PhysicsWorld::Impl::GatherSpheres(float dt) {
    spheres.resize(bodies.size() + statics.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
        auto& d = *bodies[i]->m_data;
        btRigidBody& rb = *d.body;
        ParticleSolver::Sphere& s = spheres[i];
        // Kinematic bodies count as neither moving nor sleeping, so they act as obstacles that
        // contacts cannot shift.
        const bool dynamic = !rb.isStaticOrKinematicObject();
        s.position = Gl(rb.getWorldTransform().getOrigin());
        s.radius = d.shape->getRadius();
        s.responds = rb.hasContactResponse();
        s.moves = dynamic && rb.isActive();
        s.sleeping = dynamic && !rb.isActive();
        // One inverse mass per axis, so a frozen axis does not yield to contacts: mass 2 with
        // linear factor (1, 1, 0) gives (0.5, 0.5, 0).
        s.inverseMassAxes = Gl(rb.getLinearFactor()) * rb.getInvMass();
        s.velocity = Vector3(0);
        if (!s.moves) continue;
        // Adds gravity to the total force, so it must run before that force is read below.
        // Sleeping bodies never get here and gather no speed from it.
        rb.applyGravity();
        if (rb.getLinearDamping() > 0 || rb.getAngularDamping() > 0) rb.applyDamping(dt);
        // The new velocity lives only in the sphere until Integrate writes it back. A force of 10
        // on mass 2 over 0.02 s adds 10 * 0.5 * 0.02 = 0.1.
        s.velocity = Gl(rb.getLinearVelocity() + rb.getTotalForce() * (rb.getInvMass() * dt));
        if (!rb.getTotalTorque().isZero())
            rb.setAngularVelocity(rb.getAngularVelocity() +
                                  rb.getInvInertiaTensorWorld() * rb.getTotalTorque() * dt);
    }
    for (size_t i = 0; i < statics.size(); ++i) {
        auto& d = *statics[i]->m_data;
        ParticleSolver::Sphere& s = spheres[bodies.size() + i];
        // Resizing keeps old entries, and this slot may have held a body in an earlier step, so it
        // is reset before being filled.
        s = ParticleSolver::Sphere{};
        s.position = Gl(d.object->getWorldTransform().getOrigin());
        s.radius = d.shape->getRadius();
        s.responds = d.object->hasContactResponse();
    }
}

// An island of touching bodies sleeps when all of its bodies want to, and wakes as a whole.
void PhysicsWorld::Impl::SettleIslands() {
    // A negative index marks a sphere that belongs to no island; both loops skip it.
    const std::vector<int>& island = particles.Islands(spheres);
    islandAwake.assign(spheres.size(), 0);
    for (size_t i = 0; i < bodies.size(); ++i) {
        int state = bodies[i]->m_data->body->getActivationState();
        // One active body is enough to keep its island up. If two bodies want to sleep and a third
        // they touch is active, none sleeps; once the third wants to as well, all three go to
        // sleep together.
        if (island[i] >= 0 && (state == ACTIVE_TAG || state == DISABLE_DEACTIVATION))
            islandAwake[island[i]] = 1;
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (island[i] < 0) continue;
        btRigidBody& rb = *bodies[i]->m_data->body;
        ParticleSolver::Sphere& s = spheres[i];
        if (!islandAwake[island[i]]) {
            rb.setActivationState(ISLAND_SLEEPING);
            s.moves = false;
            s.sleeping = true;
        } else if (rb.getActivationState() == ISLAND_SLEEPING) {
            // Marked as wanting sleep rather than active, so a woken body does not keep the island
            // awake by itself. If contact speeds it up, UpdateActivation makes it active.
            rb.setActivationState(WANTS_DEACTIVATION);
            rb.setDeactivationTime(0);
            s.moves = true;
            s.sleeping = false;
            // GatherSpheres left the velocity at zero for a sleeper, so it is loaded here. Gravity
            // starts to act on the body in the next step.
            s.velocity = Gl(rb.getLinearVelocity());
        }
    }
}

void PhysicsWorld::Impl::Integrate(float dt) {
    for (size_t i = 0; i < bodies.size(); ++i) {
        const ParticleSolver::Sphere& s = spheres[i];
        if (!s.moves) continue;
        btRigidBody& rb = *bodies[i]->m_data->body;
        // The push is left out of the stored velocity and only moves the body. At rest with a push
        // of 0.5, a body shifts 0.01 in 0.02 s and still has zero velocity afterwards, so
        // separating bodies do not fly apart.
        rb.setLinearVelocity(Bt(s.velocity));
        btTransform next = rb.getWorldTransform();
        const btVector3 motion = Bt(s.velocity + push[i]);
        if (rb.getAngularVelocity().isZero())
            next.setOrigin(next.getOrigin() + motion * dt);
        else
            btTransformUtil::integrateTransform(rb.getWorldTransform(), motion, rb.getAngularVelocity(), dt,
                                                next);
        // A sphere's inertia is the same in every orientation: no tensor to update.
        rb.setWorldTransform(next);
        rb.setInterpolationWorldTransform(next);
    }
}

void PhysicsWorld::Impl::UpdateActivation(float dt) {
    for (Rigidbody* body : bodies) {
        btRigidBody& rb = *body->m_data->body;
        // Lengthens the body's quiet time while it is slow and resets it when it is fast;
        // wantsSleeping then judges by that time.
        rb.updateDeactivation(dt);
        if (rb.wantsSleeping()) {
            if (rb.isStaticOrKinematicObject()) {
                rb.setActivationState(ISLAND_SLEEPING);
            } else {
                // An active body is only marked here. SettleIslands puts it to sleep in a later
                // step, once its whole island agrees.
                if (rb.getActivationState() == ACTIVE_TAG) rb.setActivationState(WANTS_DEACTIVATION);
                if (rb.getActivationState() == ISLAND_SLEEPING) {
                    // Clears leftover drift, so that a body woken later does not carry on with the
                    // speed it fell asleep with.
                    rb.setLinearVelocity({0, 0, 0});
                    rb.setAngularVelocity({0, 0, 0});
                }
            }
        } else if (rb.getActivationState() != DISABLE_DEACTIVATION) {
            rb.setActivationState(ACTIVE_TAG);
        }
        // Forces last one step. Without this, gravity would be added on top of the previous step's
        // total each time.
        rb.clearForces();
    }
}

void PhysicsWorld::Finish() {
    if (empty() || (m->space && !m->spaceRef)) return;
    for (Rigidbody* b : m->bodies) {
        // Kinematic bodies are driven by their transforms, so nothing is written back to them.
        if (b->isKinematic) continue;
        auto& d = *b->m_data;
        const btTransform& pose = d.body->getWorldTransform();
        Vector3 position = Gl(pose.getOrigin()) / S;
        Quaternion rotation = glm::normalize(Gl(pose.getRotation()));
        Transform* t = b->transform();
        if (m->space && t->parent() == m->space) {
            t->SetLocalPositionAndRotation(position, rotation);
            // Stores what the transform returns rather than what was written, so a value altered
            // by rounding on the way is not mistaken for a teleport at the next sync.
            d.lastPosition = t->localPosition();
            d.lastRotation = t->localRotation();
        } else {
            t->setPosition(FromSpace(position));
            t->setRotation(RotationFromSpace(rotation));
            // Reads the pose back by the same route SyncFromTransforms uses, because converting to
            // world space and back may not return identical numbers.
            PoseInSpace(*this, m->space, t, d.lastPosition, d.lastRotation);
        }
    }
}

// ---- queries -------------------------------------------------------------------------------------------

void PhysicsWorld::Raycast(const Ray& ray, float maxDistance, unsigned mask, std::vector<RaycastHit>& hits) {
    if (empty() || (m->space && !m->spaceRef)) return;
    // Makes the ray see transforms moved since the last step. Any dynamic body found to have moved
    // is woken by this.
    SyncFromTransforms();
    // The default maxDistance of 1e30 would overflow a float once the segment's length is squared,
    // so the ray ends at 10000 units and finds nothing beyond that.
    float reach = std::min(maxDistance, 1e4f);
    Vector3 from = ToSpace(ray.origin) * S, to = ToSpace(ray.GetPoint(reach)) * S;
    auto report = [&](const btCollisionObject* object, const Vector3& point, const Vector3& normal) {
        auto* collider = static_cast<Collider*>(object->getUserPointer());
        // Tests the bit of the object's layer: layer 3 passes a mask of 8, because 8 >> 3 leaves
        // 1.
        if (!collider || collider->isTrigger || !((mask >> collider->sceneObject()->layer()) & 1u)) return;
        RaycastHit hit;
        hit.collider = collider;
        hit.rigidbody = collider->attachedRigidbody();
        hit.point = FromSpace(point / S);
        hit.normal = glm::normalize(VectorFromSpace(normal));
        // Measured between world points, so the result is in world units whatever the scale of the
        // space. Hits are appended in no particular order of distance.
        hit.distance = glm::length(hit.point - ray.origin);
        if (hit.distance <= maxDistance) hits.push_back(hit);
    };
    if (m->bullet) {
        btCollisionWorld::AllHitsRayResultCallback callback(Bt(from), Bt(to));
        m->bullet->world.rayTest(Bt(from), Bt(to), callback);
        for (int i = 0; i < callback.m_collisionObjects.size(); ++i)
            report(callback.m_collisionObjects[i], Gl(callback.m_hitPointWorld[i]),
                   Gl(callback.m_hitNormalWorld[i]));
        return;
    }
    // Spheres only: where the segment enters each; a ray starting inside a sphere does not hit it.
    const Vector3 along = to - from;
    const float length2 = glm::dot(along, along);
    if (length2 <= 0) return;
    auto cast = [&](const btCollisionObject* object, float radius) {
        const Vector3 centre = Gl(object->getWorldTransform().getOrigin());
        const Vector3 offset = from - centre;
        // Solves length2 * t * t + 2 * b * t + c = 0 for the point where the segment meets the
        // sphere. From z = -5 to z = 5 past a unit sphere at the origin, c is 24, b is -50 and
        // length2 is 100, so t = (50 - 10) / 100 = 0.4 and the hit is at z = -1.
        const float c = glm::dot(offset, offset) - radius * radius;
        if (c <= 0) return;
        const float b = glm::dot(offset, along);
        const float discriminant = b * b - length2 * c;
        // With the start outside the sphere, b >= 0 means the ray heads away from it or runs level
        // with its centre, and a negative discriminant means the line misses.
        if (b >= 0 || discriminant < 0) return;
        const float t = (-b - std::sqrt(discriminant)) / length2;
        if (t > 1) return;
        const Vector3 point = from + along * t;
        report(object, point, point - centre);
    };
    for (Rigidbody* b : m->bodies)
        cast(b->m_data->body.get(), b->m_data->shape->getRadius());
    for (Collider* c : m->statics)
        cast(c->m_data->object.get(), c->m_data->shape->getRadius());
}

void PhysicsWorld::Overlap(const Vector3& center, float radius, unsigned mask, std::vector<Collider*>& out) {
    // Works in world space on the transforms themselves, so it needs no sync and sees moves made
    // since the last step. Triggers are included, unlike in Raycast.
    auto test = [&](Collider* c) {
        if (!c || !((mask >> c->sceneObject()->layer()) & 1u)) return;
        auto* sphere = dynamic_cast<SphereCollider*>(c);
        Vector3 p = c->transform()->TransformPoint(sphere ? sphere->center : Vector3(0));
        // Spheres that just touch count as overlapping: radii 1 and 0.5 match at a distance of
        // exactly 1.5.
        if (glm::length(p - center) <= radius + c->WorldRadius()) out.push_back(c);
    };
    for (Collider* c : m->statics)
        test(c);
    for (Rigidbody* b : m->bodies)
        test(static_cast<Collider*>(b->m_data->body->getUserPointer()));
}

} // namespace Host
