// One boid's creation and integration with its emitter's settings.
#include "FlockFixture.h"

#include "host/Time.h"
#include "host/World.h"

#include <gtest/gtest.h>

namespace {

using namespace FlockTest;
using Halcyra::AI::BoidBase;
using Halcyra::AI::BoidEmitter;

// A boid in the scene, member of a bare CPU emitter (no flock of its own).
struct LoneBoid {
    BoidEmitter* emitter;
    BoidBase* boid;
    explicit LoneBoid(Host::Vector3 at = {0, 0, 0}) {
        auto* emitterObject = Host::SceneObject::Create("Flock");
        emitterObject->AddComponent<Host::SphereCollider>();
        emitter = emitterObject->AddComponent<BoidEmitter>();
        auto* object = Host::SceneObject::Create("Boid");
        object->AddComponent<Host::SphereCollider>()->radius = 0.01f;
        boid = object->AddComponent<BoidBase>();
        object->transform()->setPosition(at);
        emitter->AddMember(boid);
        // Steps calls the update directly, without the frame loop, so the frame length has to be
        // set by hand. At 1/60 s, Steps(600) covers ten simulated seconds.
        Host::Time::deltaTime = 1.0f / 60.0f;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            boid->UpdateBoidPositionCPU();
    }
};

TEST(BoidBase, CreationSetsTheGoalTheModifierAndFindsTheRenderer) {
    BoidBase* templ = MakeBoidTemplate(true);
    auto* clone = Host::Instantiate(templ->sceneObject(), nullptr);
    auto* boid = clone->GetComponent<BoidBase>();
    EXPECT_EQ(boid->desiredAcceleration, Host::Vector3(0, 0, 1));
    EXPECT_GE(boid->GeneticModifier, 0.0f);
    EXPECT_LE(boid->GeneticModifier, 2.0f);
    EXPECT_NE(boid->renderer(), nullptr);
    EXPECT_NE(boid->sphereCollider(), nullptr);
}

TEST(BoidBase, ApproachesTheGoalWithinTheSpeedLimitAndFacesAlongItsVelocity) {
    LoneBoid lone;
    // The goal set next has length 1, above this limit, so the settled speed shows the limit and
    // not the goal.
    lone.emitter->MaxSpeed = 0.8f;
    lone.boid->ApplyAccelerationCPU({1, 0, 0});
    lone.Steps(600);
    Host::Vector3 v = lone.boid->velocity;
    EXPECT_NEAR(glm::length(v), 0.8f, 1e-3f);
    EXPECT_GT(v.x, 0.79f);
    EXPECT_GT(lone.boid->transform()->position().x, 1.0f);
    // The look rotation along the velocity, turned -90 degrees about up: the model's +x leads.
    Host::Vector3 right = lone.boid->transform()->right();
    EXPECT_NEAR(glm::dot(right, glm::normalize(v)), 1.0f, 1e-3f);
}

TEST(BoidBase, GeneticDiversityScalesEachBoidsLimits) {
    struct Case {
        float diversity;
        float modifier;
        float expectedSpeed; // after settling toward a goal of length 1 with MaxSpeed 1
    };
    // With diversity 0 the modifier must not matter, so 0 and 2 both settle at speed 1. With
    // diversity 1 the speed follows the modifier, 0 or 0.5.
    for (Case c :
         {Case{0.0f, 0.0f, 1.0f}, Case{0.0f, 2.0f, 1.0f}, Case{1.0f, 0.0f, 0.0f}, Case{1.0f, 0.5f, 0.5f}}) {
        Host::World::Reset();
        LoneBoid lone;
        lone.emitter->GeneticDiversity = c.diversity;
        // Creation sets a modifier between 0 and 2, so the case's value has to be written
        // afterwards.
        lone.boid->GeneticModifier = c.modifier;
        lone.boid->ApplyAccelerationCPU({0, 1, 0});
        lone.Steps(1200);
        EXPECT_NEAR(glm::length(lone.boid->velocity), c.expectedSpeed, 2e-3f)
            << "diversity " << c.diversity << " modifier " << c.modifier;
        // A boid limited to zero speed must not have drifted at all, hence the exact comparison.
        if (c.expectedSpeed == 0.0f) {
            EXPECT_EQ(lone.boid->transform()->position(), Host::Vector3(0.0f));
        }
    }
}

TEST(BoidBase, WrapsAroundTheMainCamera) {
    AddMainCamera({1, 2, 3});
    // Offsets from the camera are 10.5 in x and -10.25 in z. Passing 10 carries the boid 20
    // across: 10.5 - 20 = -9.5 and -10.25 + 20 = 9.75, while y stays.
    LoneBoid lone({1 + 10.5f, 2, 3 - 10.25f});
    // Creation leaves a goal of (0, 0, 1). Clearing it keeps steering out of the single step, so
    // that only the wrap moves the boid.
    lone.boid->ApplyAccelerationCPU({0, 0, 0});
    lone.Steps(1);
    Host::Vector3 p = lone.boid->transform()->position();
    EXPECT_NEAR(p.x, 1 - 9.5f, 1e-4f);
    EXPECT_NEAR(p.y, 2, 1e-4f);
    EXPECT_NEAR(p.z, 3 + 9.75f, 1e-4f);
}

TEST(BoidBase, MovesOnlyWithAParentEmitterOnTheCPU) {
    auto* object = Host::SceneObject::Create("Stray");
    object->AddComponent<Host::SphereCollider>();
    auto* boid = object->AddComponent<BoidBase>();
    // Integrated without an emitter, this velocity would carry the boid 3/60 = 0.05 along x in
    // three frames.
    boid->velocity = {1, 0, 0};
    RunFrames(3);
    EXPECT_EQ(object->transform()->position(), Host::Vector3(0.0f));
}

} // namespace
