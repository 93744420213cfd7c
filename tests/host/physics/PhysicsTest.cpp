/*
 * Runs physics scenes through the main loop and checks bodies, colliders, islands and queries by
 * their transforms, velocities and hits. An object with a PhysicsIsland carries the bodies below
 * it along when it moves, so the tests tell local from world positions. Frames are stepped with
 * RunHeadless at 60 a second, and changes to a transform or body are checked after at least one
 * frame. Some settings are read only at certain moments, so the order of setting a field and
 * applying it matters throughout.
 */
#include "host/physics/Physics.h"
#include "host/Loop.h"
#include "host/Time.h"
#include "host/Transform.h"
#include "host/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace {

using Host::Vector3;

// The nucleus particles of the atom scene: light and strongly damped, so a pulled ball comes to rest.
struct Particle {
    float mass = 0.1f;
    float drag = 30;
    float radius = 0.0137f;
};

// Mass, drag and gravity are plain fields, so setting the constraints to their present value at
// the end is what puts them into effect. A test that changes such a field later has to set the
// constraints again.
Host::Rigidbody* AddParticle(Host::SceneObject* parent, const Vector3& local, const Particle& p = {}) {
    auto* o = Host::SceneObject::Create("particle", parent);
    o->transform()->setLocalPosition(local);
    o->AddComponent<Host::SphereCollider>()->radius = p.radius;
    auto* body = o->AddComponent<Host::Rigidbody>();
    body->mass = p.mass;
    body->drag = p.drag;
    body->useGravity = false;
    body->setConstraints(body->constraints()); // apply settings
    return body;
}

// A nucleus of 2Z particles pulled to its centre as the atom does it, once per rendered frame.
struct Nucleus {
    Host::SceneObject* atom;
    std::vector<Host::Rigidbody*> particles;

    Nucleus(int z, const Vector3& at, std::mt19937& rng, const Particle& p = {}) {
        atom = Host::SceneObject::Create("atom");
        atom->transform()->setPosition(at);
        atom->AddComponent<Host::PhysicsIsland>();
        std::uniform_real_distribution<float> u(-1, 1);
        for (int i = 0; i < 2 * z; ++i) {
            Vector3 v;
            // Points are drawn from a cube and thrown away until one lies in the unit ball, which
            // spreads them evenly with none in the corners. Scaled by 0.1, they start within 0.1
            // of the centre.
            do
                v = {u(rng), u(rng), u(rng)};
            while (glm::length(v) > 1);
            particles.push_back(AddParticle(atom, v * 0.1f, p));
        }
        // The first particle is pinned at the centre, so the others pack around a core that cannot
        // drift.
        particles[0]->transform()->setLocalPosition({0, 0, 0});
        particles[0]->setConstraints(Host::FreezeAll);
        Host::Loop::OnBeforeRender += Host::Delegate<>([this] { Pull(); });
    }
    // Acts like a spring to the atom's present position, scaled by the frame time: 0.1 away, with
    // a deltaTime of 0.02 and time scale 1, the force is 100 * 0.1 * 0.02 = 0.2 inwards. A paused
    // game adds none, and a negative scale would turn the pull into a push.
    void Pull() {
        if (Host::Time::timeScale <= 0) return;
        Vector3 c = atom->transform()->position();
        for (auto* b : particles)
            b->AddForce((b->transform()->position() - c) *
                        (-100 * Host::Time::deltaTime * Host::Time::timeScale));
    }
    // Local positions measure from the atom, so the result does not depend on where the atom
    // stands.
    float MaxDistance() const {
        float m = 0;
        for (auto* b : particles)
            m = std::max(m, glm::length(b->transform()->localPosition()));
        return m;
    }
    float MeanSpeed() const {
        float sum = 0;
        for (auto* b : particles)
            sum += glm::length(b->velocity());
        return sum / particles.size();
    }
};

TEST(Physics, NucleusOf236ParticlesSettlesCompactlyWithoutJitter) {
    std::mt19937 rng(7);
    Nucleus n(118, {0, 0, 1}, rng);
    // About 0.02 * 4.905 = 0.098 for 118, so the settled ball must fit within about 0.196 of the
    // centre.
    float radius = 0.02f * std::cbrt(118.0f);
    Host::Loop::RunHeadless(300);
    EXPECT_LT(n.MaxDistance(), 2 * radius);
    std::vector<Vector3> before;
    for (auto* b : n.particles)
        before.push_back(b->transform()->localPosition());
    // A second run after settling tells rest from slow creep: no particle may end more than half a
    // radius, 0.00685, from where it was.
    Host::Loop::RunHeadless(60);
    float drift = 0;
    for (size_t i = 0; i < before.size(); ++i)
        drift = std::max(drift, glm::length(n.particles[i]->transform()->localPosition() - before[i]));
    EXPECT_LT(drift, 0.5f * Particle().radius) << "particles still move after settling";
    EXPECT_LT(n.MeanSpeed(), 0.01f);
}

TEST(Physics, IslandMovesItsBodiesRigidly) {
    std::mt19937 rng(3);
    Nucleus n(6, {0, 0, 0}, rng);
    // The particles settle first, so that their own motion does not use up the 0.01 tolerance
    // below.
    Host::Loop::RunHeadless(120);
    Vector3 local = n.particles[3]->transform()->localPosition();
    n.atom->transform()->setPosition({5, 0, 0});
    Host::Loop::RunHeadless(1);
    EXPECT_NEAR(glm::length(n.particles[3]->transform()->localPosition() - local), 0, 0.01f);
    EXPECT_NEAR(n.particles[3]->transform()->position().x, 5 + local.x, 0.01f);
}

TEST(Physics, FrozenBodyStaysAndTeleportsFollowTheTransform) {
    auto* root = Host::SceneObject::Create("root");
    auto* body = AddParticle(root, {0, 0, 0});
    // Gravity is on while the body is frozen, so staying put is due to the constraints alone.
    body->useGravity = true;
    body->setConstraints(Host::FreezeAll);
    Host::Loop::RunHeadless(30);
    EXPECT_EQ(body->transform()->position(), Vector3(0, 0, 0));
    body->setConstraints(Host::None);
    Host::Loop::RunHeadless(30);
    // With a drag of 30 the fall is slow, hence the small bound for half a second.
    EXPECT_LT(body->transform()->position().y, -0.1f); // falls now
    body->transform()->setPosition({1, 2, 3});
    // The fall speed is cleared and gravity switched off, or the next frame would carry the body
    // off the spot it was moved to.
    body->setVelocity({0, 0, 0});
    body->useGravity = false;
    body->setConstraints(Host::None);
    Host::Loop::RunHeadless(1);
    EXPECT_NEAR(glm::length(body->transform()->position() - Vector3(1, 2, 3)), 0, 1e-3);
}

TEST(Physics, RaycastFindsTheNearestColliderOnTheMaskedLayers) {
    auto* atom = Host::SceneObject::Create("atom");
    atom->setLayer(Host::LayerMask::NameToLayer("Atom"));
    atom->transform()->setPosition({0, 0, 2});
    atom->AddComponent<Host::SphereCollider>()->radius = 0.1f;
    atom->AddComponent<Host::PhysicsIsland>();
    AddParticle(atom, {0, 0, 0}); // inside the island, default layer
    auto* wall = Host::SceneObject::Create("wall");
    wall->transform()->setPosition({0, 0, 4});
    wall->AddComponent<Host::SphereCollider>()->radius = 1;

    Host::RaycastHit hit;
    ASSERT_TRUE(Host::Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit, 100, Host::LayerMask::GetMask({"Atom"})));
    EXPECT_EQ(hit.collider->sceneObject(), atom);
    // The atom's sphere of radius 0.1 is centred at 2, so the ray enters it at 1.9.
    EXPECT_NEAR(hit.distance, 1.9f, 1e-3);
    // With only layer 0 in the mask the ray passes the atom's own collider and reaches the
    // particle inside it, so island bodies are found by world queries too.
    ASSERT_TRUE(Host::Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit, 100, 1u << 0));
    EXPECT_EQ(hit.collider->sceneObject()->name(), "particle");
    EXPECT_FALSE(Host::Physics::Raycast({{0, 0, 0}, {0, 1, 0}}, hit));
    EXPECT_FALSE(Host::Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit, 1.5f));
    // The query spans z from 2.85 to 3.05: the wall begins at 4 - 1 = 3, while the atom ends at
    // 2.1.
    EXPECT_EQ(Host::Physics::OverlapSphere({0, 0, 2.95f}, 0.1f).size(), 1u); // the wall only
    EXPECT_EQ(Host::LayerMask::NameToLayer("Atom"), 8);
}

// An island of its own, at rest in world space, for the island tests below.
Host::SceneObject* Island(const Vector3& at) {
    auto* island = Host::SceneObject::Create("island");
    island->transform()->setPosition(at);
    island->AddComponent<Host::PhysicsIsland>();
    return island;
}

TEST(Physics, RaycastInAnIslandReportsWhereTheRayEntersEachSphere) {
    auto* island = Island({0, 0, 2});
    AddParticle(island, {0, 0, -0.1f})->sceneObject()->setName("near");
    AddParticle(island, {0, 0, 0.1f})->sceneObject()->setName("far");
    const float r = Particle().radius;
    auto hits = Host::Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->sceneObject()->name(), "near");
    // The near sphere's centre is at 2 - 0.1 = 1.9 in the world, so the ray enters at 1.9 - 0.0137
    // = 1.8863. The limit of 1.8 further down falls just short of that.
    EXPECT_NEAR(hits[0].distance, 1.9f - r, 1e-4f);
    EXPECT_NEAR(glm::length(hits[0].point - Vector3(0, 0, 1.9f - r)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(hits[0].normal - Vector3(0, 0, -1)), 0, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 2.1f - r, 1e-4f);
    // A ray that starts inside a sphere does not hit it; one that falls short hits nothing.
    hits = Host::Physics::RaycastAll({{0, 0, 1.9f}, {0, 0, 1}});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->sceneObject()->name(), "far");
    EXPECT_TRUE(Host::Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}, 1.8f).empty());
}

TEST(Physics, IslandStaticCollidersBlockBodiesAndTriggersLetThemThrough) {
    for (bool trigger : {false, true}) {
        // Clears out the wall and body of the first case before the second is built.
        Host::World::Reset();
        auto* island = Island({0, 0, 0});
        auto* wall = Host::SceneObject::Create("wall", island);
        auto* collider = wall->AddComponent<Host::SphereCollider>();
        collider->radius = 0.05f;
        collider->isTrigger = trigger;
        wall->SetActive(false); // the trigger flag is read as the collider joins its world
        wall->SetActive(true);
        Particle light;
        // Without drag the body keeps its speed of 1 and would go from 0.2 to about -0.3 in half a
        // second, past the -0.25 asked for. If blocked, it rests where the spheres touch, at 0.05
        // + 0.0137 = 0.0637.
        light.drag = 0;
        auto* body = AddParticle(island, {0.2f, 0, 0}, light);
        body->setVelocity({-1, 0, 0});
        Host::Loop::RunHeadless(30); // half a second: far past the wall unless it stops there
        float x = body->transform()->position().x;
        if (trigger)
            EXPECT_LT(x, -0.25f);
        else
            EXPECT_NEAR(x, 0.05f + light.radius, 2e-3f);
    }
}

TEST(Physics, AKinematicBodyMovedIntoAnIslandBodyPushesItAside) {
    auto* island = Island({0, 0, 0});
    auto* o = Host::SceneObject::Create("mover", island);
    o->AddComponent<Host::SphereCollider>()->radius = Particle().radius;
    auto* mover = o->AddComponent<Host::Rigidbody>();
    mover->isKinematic = true;
    o->SetActive(false); // kinematic is read as the body joins its world
    o->SetActive(true);
    auto* body = AddParticle(island, {0.04f, 0, 0});
    Host::Loop::RunHeadless(10);
    // Touching takes 2 * 0.0137 = 0.0274 between centres, so at 0.04 the two are apart and the
    // body has no reason to move yet.
    EXPECT_NEAR(body->transform()->localPosition().x, 0.04f, 1e-5f);
    // The centres are now 0.01 apart, an overlap of 0.0174, and only the body can give way: it
    // must reach about 0.03 + 0.0274 = 0.0574.
    o->transform()->setLocalPosition({0.03f, 0, 0});
    Host::Loop::RunHeadless(60);
    EXPECT_EQ(o->transform()->localPosition(), Vector3(0.03f, 0, 0)); // nothing moves it back
    EXPECT_GT(body->transform()->localPosition().x, 0.03f + 2 * Particle().radius - 1e-3f);
}

TEST(Physics, IslandBodiesSleepWhenStillAndWakeOnForceOrTouch) {
    auto* island = Island({0, 0, 0});
    auto* still = AddParticle(island, {0, 0, 0});
    // The centres are 2.5 radii apart, which leaves a gap of half a radius, so the two fall asleep
    // without touching.
    auto* neighbour = AddParticle(island, {2.5f * Particle().radius, 0, 0});
    Host::Loop::RunHeadless(150); // past the two seconds a body must be still before it sleeps
    EXPECT_TRUE(still->IsSleeping());
    EXPECT_TRUE(neighbour->IsSleeping());
    // A push wakes the body, and the body it runs into wakes with it.
    still->AddForce({1, 0, 0}, Host::ForceMode::VelocityChange);
    Host::Loop::RunHeadless(6);
    EXPECT_FALSE(still->IsSleeping());
    EXPECT_FALSE(neighbour->IsSleeping());
    EXPECT_GT(neighbour->transform()->position().x, 2.5f * Particle().radius);
    // Put to sleep alone and touching nothing, a body stays asleep.
    auto* far = AddParticle(island, {1, 0, 0});
    far->Sleep();
    Host::Loop::RunHeadless(5);
    EXPECT_TRUE(far->IsSleeping());
}

} // namespace
