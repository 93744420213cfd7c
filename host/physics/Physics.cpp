/*
 * Connects the collider, rigid body and island components to Bullet worlds and answers ray and
 * overlap queries across all of them. PhysicsWorld::For picks the world for a component. A
 * collider is either a static object of its own or belongs to the enabled Rigidbody beside it, and
 * the enable, disable and reparent handlers move it between these two states. Velocities and
 * forces are converted between scene space and the space and scale of the body's world on each
 * access.
 */
#include "host/physics/Physics.h"

#include "host/Time.h"
#include "host/Transform.h"
#include "host/World.h"
#include "host/physics/PhysicsData.h"
#include "host/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace Host {

namespace {
btVector3 Bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 Gl(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Linear velocities and forces are multiplied by this on the way into Bullet, and velocities
// divided by it on the way out. Angular velocities carry no length and are passed unscaled.
constexpr float S = PhysicsWorld::kScale;

WorldReset reset{"Host.Physics", [] { Physics::gravity = {0, -9.81f, 0}; }};
} // namespace

Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

// ---- colliders -----------------------------------------------------------------------------------------

Collider::Collider() : m_data(std::make_unique<Data>()) {}

// Leaves the world first, so it keeps no pointer to a dead collider.
Collider::~Collider() {
    if (m_data && m_data->world) m_data->world->RemoveStatic(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return GetComponent<Rigidbody>();
}

// An enabled body takes the collider over by rebuilding itself; otherwise the collider enters the
// world as a static object.
void Collider::OnEnable() {
    if (!m_data) m_data = std::make_unique<Data>();
    if (auto* body = attachedRigidbody(); body && body->isActiveAndEnabled())
        body->Rebuild();
    else
        PhysicsWorld::For(this).AddStatic(this);
}

void Collider::OnDisable() {
    if (m_data && m_data->world && m_data->object) m_data->world->RemoveStatic(this);
    if (auto* body = attachedRigidbody(); body && body->isActiveAndEnabled()) body->Rebuild();
}

void Collider::OnTransformParentChanged() {
    // A collider with an object of its own is added again, to the world its new parent belongs to.
    // One held by a body is left to the body's own handler.
    if (isActiveAndEnabled() && m_data && m_data->object) PhysicsWorld::For(this).AddStatic(this);
}

void Collider::OnDestroy() {
    OnDisable();
}

// A sphere stays a sphere under uneven scale, so the largest axis counts: radius 0.5 at scale (1,
// -3, 2) gives 1.5.
float SphereCollider::WorldRadius() const {
    Vector3 s = glm::abs(transform()->lossyScale());
    return radius * std::max({s.x, s.y, s.z});
}

// ---- rigid bodies --------------------------------------------------------------------------------------

Rigidbody::Rigidbody() : m_data(std::make_unique<Data>()) {}

Rigidbody::~Rigidbody() {
    if (m_data->world) m_data->world->RemoveBody(this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::For(this).AddBody(this);
}

void Rigidbody::OnDisable() {
    if (m_data->world) m_data->world->RemoveBody(this);
    // The collider stands alone again.
    if (auto* c = GetComponent<Collider>(); c && c->isActiveAndEnabled()) PhysicsWorld::For(c).AddStatic(c);
}

void Rigidbody::OnTransformParentChanged() {
    if (isActiveAndEnabled()) Rebuild();
}

void Rigidbody::OnDestroy() {
    if (m_data->world) m_data->world->RemoveBody(this);
}

// The collider's static object goes first, so it is not in a world twice. The velocity is read in
// scene space before AddBody and set after it, so it stays right even when the new world has
// another orientation.
void Rigidbody::Rebuild() {
    if (auto* c = GetComponent<Collider>(); c && c->m_data && c->m_data->object)
        c->m_data->world->RemoveStatic(c);
    Vector3 v = velocity();
    PhysicsWorld::For(this).AddBody(this);
    setVelocity(v);
}

void Rigidbody::ApplySettings() {
    btRigidBody* b = m_data->body.get();
    if (!b) return;
    // The raw mass is remembered, not the clamped one, so a mass of 0 is applied once and not
    // again on each call. The clamp matters because Bullet treats zero mass as a static body.
    if (!isKinematic && mass != m_data->appliedMass) {
        float m = std::max(mass, 1e-6f);
        btVector3 inertia(0, 0, 0);
        m_data->shape->calculateLocalInertia(m, inertia);
        b->setMassProps(m, inertia);
        b->updateInertiaTensor();
        m_data->appliedMass = mass;
    }
    // Every step asks: set the axes only when the constraints changed.
    if (m_constraints != m_data->appliedConstraints) {
        auto axis = [this](unsigned flag) { return (m_constraints & flag) ? 0.0f : 1.0f; };
        b->setLinearFactor({axis(FreezePositionX), axis(FreezePositionY), axis(FreezePositionZ)});
        b->setAngularFactor({axis(FreezeRotationX), axis(FreezeRotationY), axis(FreezeRotationZ)});
        m_data->appliedConstraints = m_constraints;
    }
    // The factors above scale what forces and impulses add but leave existing velocity alone, so a
    // fully frozen body is stopped here. Freezing just one or two axes does not match.
    if ((m_constraints & FreezePosition) == FreezePosition) {
        b->setLinearVelocity({0, 0, 0});
    }
    if (!useGravity || isKinematic) b->setGravity({0, 0, 0});
}

void Rigidbody::setConstraints(unsigned constraints) {
    m_constraints = constraints;
    ApplySettings();
}

Vector3 Rigidbody::velocity() const {
    if (!m_data->body) return {0, 0, 0};
    return m_data->world->VectorFromSpace(Gl(m_data->body->getLinearVelocity()) / S);
}

void Rigidbody::setVelocity(const Vector3& v) {
    if (!m_data->body) return;
    m_data->body->setLinearVelocity(Bt(m_data->world->VectorToSpace(v) * S));
    // A sleeping body would not move with its new velocity until something woke it.
    m_data->body->activate();
}

Vector3 Rigidbody::angularVelocity() const {
    if (!m_data->body) return {0, 0, 0};
    return m_data->world->VectorFromSpace(Gl(m_data->body->getAngularVelocity()));
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
    if (!m_data->body) return;
    m_data->body->setAngularVelocity(Bt(m_data->world->VectorToSpace(w)));
    m_data->body->activate();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!m_data->body || isKinematic) return;
    btVector3 f = Bt(m_data->world->VectorToSpace(force) * S);
    // Outside the fixed step a force acts for the frame it was added in: it is kept as that frame's
    // impulse, so frames and steps that do not line up (60 Hz against 50 Hz) give no uneven pushes.
    float span = Time::inFixedTimeStep ? Time::fixedDeltaTime : Time::deltaTime;
    // Force and Acceleration collect in pendingImpulse, while the other two act on the body at
    // once and wake it. Bullet divides an impulse by the mass, so the modes that ignore mass
    // multiply by it first: a change of 3 on mass 2 is an impulse of 6, before scaling.
    switch (mode) {
    case ForceMode::Force:
        m_data->pendingImpulse += f * span;
        break;
    case ForceMode::Acceleration:
        m_data->pendingImpulse += f * mass * span;
        break;
    case ForceMode::Impulse:
        m_data->body->activate();
        m_data->body->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        m_data->body->activate();
        m_data->body->applyCentralImpulse(f * mass);
        break;
    }
}

void Rigidbody::Sleep() {
    if (m_data->body) m_data->body->setActivationState(ISLAND_SLEEPING);
}
void Rigidbody::WakeUp() {
    // The forced form also activates kinematic bodies, which the plain call passes over.
    if (m_data->body) m_data->body->activate(true);
}
bool Rigidbody::IsSleeping() const {
    return m_data->body && m_data->body->getActivationState() == ISLAND_SLEEPING;
}

// ---- islands -------------------------------------------------------------------------------------------

PhysicsIsland::PhysicsIsland() = default;
PhysicsIsland::~PhysicsIsland() = default;

void PhysicsIsland::OnDestroy() {
    m_world.reset();
}

// The world exists from construction so bodies below can join it as soon as they are enabled.
PhysicsWorld& PhysicsIsland::world() {
    // Built on the first call and returned by later ones until OnDestroy drops it.
    if (!m_world) m_world = std::make_unique<PhysicsWorld>(transform());
    return *m_world;
}

// ---- queries -------------------------------------------------------------------------------------------

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, unsigned layerMask) {
    std::vector<RaycastHit> hits;
    for (PhysicsWorld* w : std::vector<PhysicsWorld*>(PhysicsWorld::All()))
        w->Raycast(ray, maxDistance, layerMask, hits);
    // Each world appends its own hits, so the nearest comes first only after this sort. Hits at
    // equal distance have no fixed order.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

// Gathers the hits of all worlds and takes the nearest. When nothing is hit, the hit argument
// keeps its old content.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask) {
    auto hits = RaycastAll(ray, maxDistance, layerMask);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

// Results are gathered world by world and are not sorted by distance.
std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, unsigned layerMask) {
    std::vector<Collider*> out;
    for (PhysicsWorld* w : PhysicsWorld::All())
        w->Overlap(center, radius, layerMask, out);
    return out;
}

void Physics::Step(float dt) {
    // Walks a copy of the list, so a world added during a step cannot invalidate the loop; it is
    // first stepped on the next call.
    for (PhysicsWorld* w : std::vector<PhysicsWorld*>(PhysicsWorld::All()))
        w->Step(dt);
}

// Counts the worlds that hold something; empty ones are left out.
int Physics::WorldCount() {
    int n = 0;
    for (PhysicsWorld* w : PhysicsWorld::All())
        n += w->empty() ? 0 : 1;
    return n;
}

} // namespace Host
