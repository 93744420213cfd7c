// The emitter: spawning, members, the CPU steering rules and pass, nesting and bad settings.
#include "FlockFixture.h"

#include "flocking/BoidNeighbours.h"

#include "host/World.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>

namespace {

using namespace FlockTest;
using Halcyra::AI::BoidBase;
using Halcyra::AI::BoidEmitter;

// Counts the error lines that hold the emitter's name in quotes. The closing quote keeps a name
// from matching a longer one that starts with it.
int ErrorsNaming(const ErrorLines& lines, const std::string& name) {
    return static_cast<int>(
        std::count_if(lines.errors.begin(), lines.errors.end(), [&](const std::string& e) {
            return e.find("BoidEmitter \"" + name + "\"") != std::string::npos;
        }));
}

// Emitter steering the given members only (no template), all rules off unless a case turns one on.
struct Steering {
    BoidEmitter* emitter;
    std::vector<BoidBase*> boids;
    Steering() {
        auto* object = Host::SceneObject::Create("Flock");
        object->AddComponent<Host::SphereCollider>();
        emitter = object->AddComponent<BoidEmitter>();
        emitter->AlignmentStrength = emitter->CohesionStrength = emitter->SeparationStrength = 0;
        emitter->ChaseTargetStrength = emitter->ObstacleAvoidanceStrength = 0;
    }
    // Places the boid and gives it its velocity before any pass runs, so a test that calls
    // UpdateBoidMovementsCPU itself steers from exactly these values. The boids vector keeps the
    // order of adding, which the index checks rely on.
    BoidBase* Add(Host::Vector3 at, Host::Vector3 velocity = {0, 0, 0}) {
        auto* object = Host::SceneObject::Create("Boid " + std::to_string(boids.size()));
        object->AddComponent<Host::SphereCollider>()->radius = 0.01f;
        auto* boid = object->AddComponent<BoidBase>();
        object->transform()->setPosition(at);
        boid->velocity = velocity;
        emitter->AddMember(boid);
        boids.push_back(boid);
        return boid;
    }
};

TEST(BoidEmitter, SpawnsTheFlockFromTheTemplateUnderItself) {
    BoidBase* templ = MakeBoidTemplate();
    BoidEmitter* emitter = MakeEmitter("Flock", templ, 12);
    // MakeEmitter only fills in the settings; the members appear when the first frame runs.
    RunFrames(1);
    ASSERT_EQ(emitter->BoidMembers.size(), 12u);
    for (const auto& member : emitter->BoidMembers) {
        ASSERT_TRUE(member);
        EXPECT_NE(member.get(), templ);
        EXPECT_EQ(member->sceneObject()->parent(), emitter->sceneObject());
        EXPECT_EQ(member->BoidParentEmitter.get(), emitter);
        // Compares material pointers: the clones share the template's material object and do not
        // get copies of it.
        EXPECT_EQ(member->renderer()->sharedMaterial(),
                  templ->GetComponent<Host::MeshRenderer>()->sharedMaterial());
    }
    EXPECT_FALSE(emitter->isUsingGPU());
    // Nothing here assigned a bounding volume, so the emitter has to have taken the collider on
    // its own object.
    EXPECT_EQ(emitter->MasterBoundingVolume.get(), emitter->GetComponent<Host::SphereCollider>());
}

TEST(BoidEmitter, PositionTextureHoldsEveryBoid) {
    struct Case {
        int count;
        int side;
    };
    // 500 boids: the integer root of 512 is 22, whose 484 texels would leave 16 boids out.
    for (Case c : {Case{1, 1}, Case{100, 11}, Case{256, 16}, Case{500, 23}, Case{1000, 32}, Case{1025, 45}}) {
        int side = BoidEmitter::PositionTextureSide(c.count);
        EXPECT_EQ(side, c.side) << c.count << " boids";
        EXPECT_GE(side * side, c.count);
    }
}

TEST(BoidEmitter, BadSettingsLogOneErrorNamingTheEmitterAndKeepRunning) {
    struct Case {
        std::string name;
        bool withTemplate;
        bool withRenderer;
        bool gpu;
        int count;
        std::size_t spawned;
    };
    BoidEmitter::MaxPositionTextureSide = 4; // 16 boids fit the texture
    // Each case has one fault. Without a template, or with a count of 0 or -3, nothing spawns. A
    // missing renderer costs no boids, so all 10 appear. Counts that are too large are cut: 20 to
    // the 4 x 4 = 16 texels on the GPU path, and 1001 to 1000 on the CPU path.
    for (const Case& c :
         {Case{"NoTemplate", false, true, false, 10, 0}, Case{"Empty", true, true, false, 0, 0},
          Case{"Negative", true, true, false, -3, 0}, Case{"Unrendered", true, false, true, 10, 10},
          Case{"Crowded", true, true, true, 20, 16}, Case{"CpuCrowd", true, true, false, 1001, 1000}}) {
        Host::World::Reset();
        BoidEmitter::MaxPositionTextureSide = 4;
        Host::ComputeBackend::Select(Host::ComputeBackend::Cpu);
        // A fresh collector for each case, so that its counts start at zero.
        auto lines = InstallErrorLines();
        BoidEmitter* emitter =
            MakeEmitter(c.name, c.withTemplate ? MakeBoidTemplate(c.withRenderer) : nullptr, c.count);
        // MakeEmitter turns GPU processing off, so the GPU cases switch it back on before the
        // first frame runs.
        if (c.gpu) {
            emitter->PreferGPUProcessing = true;
            emitter->computeShader = Host::ComputeShader::Load("BoidCompute");
        }
        // Three frames, so that an error repeated on every frame would be counted more than once.
        RunFrames(3);
        EXPECT_EQ(ErrorsNaming(*lines, c.name), 1) << c.name;
        // The total is checked as well, since an error that does not name the emitter would slip
        // past the count above.
        EXPECT_EQ(lines->errors.size(), 1u) << c.name;
        EXPECT_EQ(emitter->BoidMembers.size(), c.spawned) << c.name;
    }
}

TEST(BoidEmitter, StillFlockFocusesInARandomDirectionOfTheXYPlane) {
    Steering s;
    s.Add({0, 0, 0});
    s.Add({1, 0, 0});
    s.emitter->UpdateBoidMovementsCPU(0);
    EXPECT_EQ(s.emitter->AveragePosition, Host::Vector3(0.5f, 0, 0));
    EXPECT_FLOAT_EQ(s.emitter->FocusDirection.z, 0.0f);
    EXPECT_NEAR(glm::length(s.emitter->FocusDirection), 1.0f, 1e-6f);
}

TEST(BoidEmitter, WithEveryStrengthZeroEachBoidGetsARandomPlanarAcceleration) {
    Steering s;
    for (int i = 0; i < 5; ++i)
        s.Add({float(i), 0, 0}, {0, 0, 1});
    s.emitter->UpdateBoidMovementsCPU(0);
    for (BoidBase* boid : s.boids) {
        Host::Vector3 a = boid->desiredAcceleration;
        EXPECT_EQ(a.z, 0.0f);
        EXPECT_LE(std::abs(a.x), 0.5f);
        EXPECT_LE(std::abs(a.y), 0.5f);
    }
    // Two boids with different results show that the random vector is drawn for each boid and not
    // once for the pass.
    EXPECT_NE(s.boids[0]->desiredAcceleration, s.boids[1]->desiredAcceleration);
}

TEST(BoidEmitter, EachRuleSteersTheWayItShould) {
    // Boid 0 at the origin; what each rule alone asks of it.
    {
        Steering s;
        // The mean of x = 0 and x = 2 is 1, so boid 0 is pulled along +x, with a size equal to the
        // strength of 1.
        s.emitter->CohesionStrength = 1;
        BoidBase* b = s.Add({0, 0, 0});
        s.Add({2, 0, 0});
        s.emitter->UpdateBoidMovementsCPU(0);
        EXPECT_NEAR(b->desiredAcceleration.x, 1.0f, 1e-6f) << "cohesion: toward the mean";
    }
    {
        Steering s;
        // The velocities have length 2, yet the expected pull is 0.5: the rule uses the mean
        // heading at unit length times the strength, where the raw velocity would give 1.
        s.emitter->AlignmentStrength = 0.5f;
        BoidBase* b = s.Add({0, 0, 0}, {0, 2, 0});
        s.Add({5, 0, 0}, {0, 2, 0});
        s.emitter->UpdateBoidMovementsCPU(0);
        EXPECT_NEAR(b->desiredAcceleration.y, 0.5f, 1e-6f) << "alignment: the mean heading";
    }
    // One neighbour inside the separation distance of 0.1 and one outside it. In the outer case
    // only z is compared, since a boid that no rule steers can get random x and y values.
    for (float apart : {0.05f, 0.5f}) {
        Host::World::Reset();
        Steering s;
        s.emitter->SeparationStrength = 1;
        s.emitter->SeparationDistance = 0.1f;
        BoidBase* b = s.Add({0, 0, 0});
        s.Add({apart, 0, 0});
        s.emitter->UpdateBoidMovementsCPU(0);
        if (apart < 0.1f)
            EXPECT_NEAR(b->desiredAcceleration.x, -1.0f, 1e-6f) << "separation: away from a near neighbour";
        else
            EXPECT_EQ(b->desiredAcceleration.z, 0.0f) << "separation: nothing beyond the distance";
    }
    for (float distance : {3.0f, 0.05f}) {
        Host::World::Reset();
        Steering s;
        s.emitter->ChaseTargetStrength = 1;
        auto* target = Host::SceneObject::Create("Target");
        target->transform()->setPosition({0, distance, 0});
        s.emitter->ChaseTargets.emplace_back(target->transform());
        BoidBase* b = s.Add({0, 0, 0});
        s.emitter->UpdateBoidMovementsCPU(0);
        // The 1 here only tells the two cases apart; it is not the distance at which the emitter
        // starts to back off.
        float expected = distance > 1 ? 1.0f : -1.0f; // toward it, or back off when about to touch
        EXPECT_NEAR(b->desiredAcceleration.y, expected, 1e-6f) << "chase at " << distance;
    }
    {
        Steering s;
        s.emitter->ObstacleAvoidanceStrength = 1;
        s.emitter->SeparationDistance = 0.1f;
        auto* wall = Host::SceneObject::Create("Wall");
        auto* collider = wall->AddComponent<Host::SphereCollider>();
        collider->radius = 0.5f;
        wall->transform()->setPosition({0, 0, 0.5f});
        s.emitter->WorldObstacles.emplace_back(collider);
        // The sphere of radius 0.5 centred at z = 0.5 reaches down to z = 0, so this boid is 0.005
        // from its surface, well within 0.1, and straight away from it is -z. The other boid is
        // about 4.1 from the surface.
        BoidBase* near = s.Add({0, 0, -0.005f});
        BoidBase* far = s.Add({3, 0, -3});
        s.emitter->UpdateBoidMovementsCPU(0);
        EXPECT_NEAR(near->desiredAcceleration.z, -1.0f, 1e-6f) << "avoidance: away from the obstacle";
        EXPECT_EQ(far->desiredAcceleration.z, 0.0f) << "avoidance: nothing far from it";
    }
}

TEST(BoidEmitter, ChasesTheMembersOfAnotherFlock) {
    BoidEmitter* prey = MakeEmitter("Prey", MakeBoidTemplate(), 5);
    // Moved before the first frame, so that the prey spawn under an emitter already at x = 4.
    prey->transform()->setPosition({4, 0, 0});
    RunFrames(1);
    Steering s;
    s.emitter->ChaseTargetStrength = 1;
    s.emitter->BoidEmitterChaseTargets.emplace_back(prey);
    BoidBase* hunter = s.Add({0, 0, 0});
    s.emitter->UpdateBoidMovementsCPU(0);
    // The exact direction depends on where the prey spawned, so the test only asks for a clear
    // pull along +x.
    EXPECT_GT(hunter->desiredAcceleration.x, 0.5f);
}

TEST(BoidEmitter, TimeSliceResumesWhereThePassStopped) {
    Steering s;
    for (int i = 0; i < 4; ++i)
        s.Add({float(i), 0, 0});
    // A marker that steering would overwrite: a boid still holding (9, 9, 9) afterwards was not
    // visited by the pass.
    for (BoidBase* b : s.boids)
        b->desiredAcceleration = {9, 9, 9};
    s.emitter->MaxCPUTimeSliceMS = -1; // already over budget: nobody is steered
    s.emitter->UpdateBoidMovementsCPU(0);
    EXPECT_EQ(s.emitter->CPUBoidIndex, 0);
    EXPECT_EQ(s.boids[0]->desiredAcceleration, Host::Vector3(9, 9, 9));
    s.emitter->CPUBoidIndex = 2;
    s.emitter->MaxCPUTimeSliceMS = 8;
    s.emitter->UpdateBoidMovementsCPU(0);
    EXPECT_EQ(s.emitter->CPUBoidIndex, 2); // one whole pass, from boid 2 round to boid 1
    for (BoidBase* b : s.boids)
        EXPECT_NE(b->desiredAcceleration, Host::Vector3(9, 9, 9));
}

TEST(BoidEmitter, MembersJoinAndLeave) {
    Steering s;
    BoidBase* a = s.Add({0, 0, 0});
    BoidBase* b = s.Add({1, 0, 0});
    BoidBase* c = s.Add({2, 0, 0});
    BoidBase* d = s.Add({3, 0, 0});
    // These references read as false once their boids are destroyed. The plain pointers would be
    // left dangling, so the later checks must not go through them.
    Host::Ref<BoidBase> first(a), third(c);
    EXPECT_EQ(s.emitter->GetMemberIndex(c), 2);
    // Members are now a, c, d. Disbanding only releases the boid, which is why b can still be read
    // below.
    s.emitter->DisbandMember(b);
    EXPECT_EQ(b->BoidParentEmitter.get(), nullptr);
    EXPECT_EQ(s.emitter->GetMemberIndex(b), -1);
    // Index 0 is a, as the list closed up after b left. Removing c next leaves d alone in the
    // list. The frame after that lets the destruction finish before the references are checked.
    s.emitter->DestroyByMemberIndex(0);
    s.emitter->DestroyMember(c);
    RunFrames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(third);
    ASSERT_EQ(s.emitter->BoidMembers.size(), 1u);
    EXPECT_EQ(s.emitter->BoidMembers[0].get(), d);
    // With false the members are released but stay alive, since d is still read two lines down.
    s.emitter->Disband(false);
    EXPECT_TRUE(s.emitter->BoidMembers.empty());
    EXPECT_EQ(d->BoidParentEmitter.get(), nullptr);
}

TEST(BoidEmitter, DropsABoidDestroyedWhileTheFlockRuns) {
    BoidEmitter* emitter = MakeEmitter("Flock", MakeBoidTemplate(), 8);
    RunFrames(2);
    // Covers both ways of destroying a boid without telling the emitter. The next line still uses
    // index 7, so it relies on the dead entry staying in the list until a later frame drops it.
    Host::DestroyImmediate(emitter->BoidMembers[3]->sceneObject());
    Host::Destroy(emitter->BoidMembers[7]->sceneObject());
    RunFrames(3);
    EXPECT_EQ(emitter->BoidMembers.size(), 6u);
    for (const auto& member : emitter->BoidMembers)
        EXPECT_TRUE(member);
    // The list shrank from 8 to 6, so the resume index has to have been kept within 0 to 5.
    EXPECT_LT(emitter->CPUBoidIndex, 6);
}

TEST(BoidEmitter, AnEmitterInsideAnEmitterFliesAsOneBoidOfTheOuterFlock) {
    BoidBase* boid = MakeBoidTemplate();
    auto* innerObject = Host::SceneObject::CreateDetached("Inner");
    innerObject->AddComponent<Host::SphereCollider>()->radius = 0.1f;
    auto* innerTemplate = innerObject->AddComponent<BoidEmitter>();
    innerTemplate->BoidTemplate = boid;
    innerTemplate->DesiredBoidCount = 3;
    innerTemplate->PreferGPUProcessing = false;
    // An emitter is itself a boid, so it can serve as the template of another emitter.
    BoidEmitter* outer = MakeEmitter("Outer", innerTemplate, 2);
    // The outer emitter has to clone the inner ones before those can spawn boids of their own, so
    // this runs more than one frame.
    RunFrames(2);
    ASSERT_EQ(outer->BoidMembers.size(), 2u);
    auto* inner = dynamic_cast<BoidEmitter*>(outer->BoidMembers[0].get());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->BoidParentEmitter.get(), outer);
    EXPECT_EQ(inner->BoidMembers.size(), 3u);
    EXPECT_EQ(inner->BoidMembers[0]->BoidParentEmitter.get(), inner);

    // Gives the inner emitter time to pick up speed before its motion is measured.
    RunFrames(60);
    // One integration a frame: the frame's move is the velocity it ends with, times the frame.
    Host::Vector3 before = inner->transform()->position();
    RunFrames(1);
    Host::Vector3 moved = inner->transform()->position() - before;
    // Without some speed the next check would pass for an emitter that stands still. If both its
    // own update and the outer flock moved it, the move would be twice the velocity over 60 and
    // the check would fail.
    ASSERT_GT(glm::length(inner->velocity), 0.01f);
    EXPECT_NEAR(glm::length(moved - inner->velocity / 60.0f), 0.0f, 1e-5f);
}

TEST(BoidEmitter, RebuildsWorldObstaclesFromThePhysicsWorld) {
    Steering s;
    s.emitter->AutoCalculateWorldCollisions = true;
    // Set by hand because this test calls the pass directly and runs no frame in which the emitter
    // could pick its own collider.
    s.emitter->MasterBoundingVolume = s.emitter->GetComponent<Host::SphereCollider>();
    s.Add({0, 0, 0});
    s.Add({2, 0, 0});
    auto* rock = Host::SceneObject::Create("Rock");
    rock->AddComponent<Host::SphereCollider>()->radius = 0.2f;
    // The rock lies between the two boids at x = 0 and x = 2, and the mist mirrors it below. The
    // trigger flag is what must keep the mist out.
    rock->transform()->setPosition({1, 0.5f, 0});
    auto* mist = Host::SceneObject::Create("Mist");
    auto* trigger = mist->AddComponent<Host::SphereCollider>();
    trigger->isTrigger = true;
    mist->transform()->setPosition({1, -0.5f, 0});
    // The other tests pass 0 as the layer mask; here all layers are let through so that the
    // rebuild can find the rock.
    s.emitter->UpdateBoidMovementsCPU(Host::LayerMask::kAll);
    auto has = [&](Host::SceneObject* o) {
        return std::any_of(s.emitter->WorldObstacles.begin(), s.emitter->WorldObstacles.end(),
                           [&](const auto& c) { return c && c->sceneObject() == o; });
    };
    EXPECT_TRUE(has(rock));
    EXPECT_FALSE(has(mist));
}

} // namespace

namespace {

TEST(BoidEmitter, NeighbourTreeFindsWhatTheFullSearchFindsWithinReach) {
    // Flocks of a fixed seed: spread through a cube, packed within 2 cm with stragglers metres away,
    // flat (every boid at z = 0, as a flock steered by planar random vectors), and stacked (boids
    // sharing places, so equal distances must go to the earlier member, as in the full search).
    struct Case {
        const char* name;
        int count;
        float reach;
        std::function<glm::vec3(int, const std::function<float()>&)> place;
    };
    const Case cases[] = {
        {"cube", 400, 0.15f, [](int, auto& r) { return glm::vec3(r() * 2 - 1, r() * 2 - 1, r() * 2 - 1); }},
        {"packed", 1000, 0.1f,
         [](int i, auto& r) {
             // Every fiftieth boid, 20 of 1000, lands up to 3 from the centre on each axis; the
             // others stay within 0.01 of it.
             float spread = i % 50 == 0 ? 6.0f : 0.02f;
             return glm::vec3(r() - 0.5f, r() - 0.5f, r() - 0.5f) * spread + glm::vec3(1, 0, 0);
         }},
        {"flat", 600, 0.1f, [](int, auto& r) { return glm::vec3(r() * 1.5f, r() * 1.5f - 3.0f, 0.0f); }},
        {"stacked", 300, 0.1f,
         [](int i, auto& r) {
             // Drawn for every boid, used or not. The first two of each three share a place
             // exactly, and the third is shifted by less than 0.01 on each axis.
             float jitter = r();
             // Three boids share each place on a grid of ten columns, spaced 0.03 apart. Boid 34
             // has 34 / 3 = 11, so column 1, and 34 / 30 = 1, so row 1.
             return glm::vec3(float(i / 3 % 10) * 0.03f, float(i / 30) * 0.03f, 0.0f) +
                    (i % 3 == 2 ? jitter * 0.01f : 0.0f);
         }},
    };
    for (const Case& test : cases) {
        std::vector<Halcyra::AI::BoidCandidate> candidates(static_cast<std::size_t>(test.count));
        // The integers live on the heap, so their addresses stay valid when this vector grows.
        // They serve as identities only and must not be used as scene objects.
        std::vector<std::unique_ptr<int>> owners; // distinct addresses standing for objects
        unsigned seed = 7;
        std::function<float()> next = [&] {
            // Unsigned overflow wraps, which keeps the sequence the same on every run. The shift
            // leaves 24 bits, so dividing by 2^24 gives a value from 0 up to but not including 1.
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.0f;
        };
        for (int i = 0; i < test.count; ++i) {
            auto& c = candidates[static_cast<std::size_t>(i)];
            c.position = test.place(i, next);
            owners.push_back(std::make_unique<int>(0));
            c.object = reinterpret_cast<const Host::SceneObject*>(owners.back().get());
        }
        candidates[17].object = nullptr; // a member gone since
        Halcyra::AI::CandidateTree tree;
        tree.Build(candidates, test.reach);
        int within = 0;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const auto& self = candidates[i];
            // The candidate's own object is passed along so that the search does not return the
            // candidate itself at distance 0.
            int full = Halcyra::AI::NearestCandidate(self.position, self.object, candidates);
            int fast = tree.Nearest(self.position, self.object);
            float d = glm::length(candidates[static_cast<std::size_t>(full)].position - self.position);
            // The tree answers only within its reach. Inside it the index must match the full
            // search, ties included; beyond it the answer must be -1, even though a neighbour
            // exists.
            if (d <= test.reach) {
                ++within;
                EXPECT_EQ(fast, full) << test.name << ": candidate " << i;
            } else {
                EXPECT_EQ(fast, -1) << test.name << ": candidate " << i << ", nearest " << d << " away";
            }
        }
        // More than a quarter of the candidates must have a neighbour within reach, over 100 of
        // the 400 in the cube, or the comparison would mostly test the -1 answer.
        EXPECT_GT(within, test.count / 4) << test.name << ": the case is not vacuous";
    }
}

} // namespace
