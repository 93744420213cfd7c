/*
 * Tests the sphere contact solver on plain vectors of spheres, with no scene around it. A step is
 * FindPairs, which must see the current positions, then Solve, which changes the velocities and
 * fills a separate push for each sphere; Islands groups the spheres from the pairs found. The
 * solver remembers contacts by itself between steps, so tests that reuse one for unrelated spheres
 * call Forget first. Moving the spheres is left to the caller, as the stack test does.
 */
#include "host/physics/ParticleSolver.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

using Host::ParticleSolver;
using Host::Vector3;

// Inverse mass 1 on each axis means unit mass and freedom to move every way, so two such spheres
// share a contact's impulse equally.
ParticleSolver::Sphere Moving(const Vector3& at, const Vector3& velocity = {0, 0, 0}, float radius = 0.5f) {
    ParticleSolver::Sphere s;
    s.position = at;
    s.velocity = velocity;
    s.inverseMassAxes = Vector3(1);
    s.radius = radius;
    s.moves = true;
    return s;
}

// Leaves velocity, inverse mass and the flags at the defaults of Sphere, which is what makes it
// static to the solver.
ParticleSolver::Sphere Fixed(const Vector3& at, float radius = 0.5f) {
    ParticleSolver::Sphere s;
    s.position = at;
    s.radius = radius;
    return s;
}

TEST(ParticleSolver, PairsMatchEveryPairWithinReachWhileTheSpheresMove) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<ParticleSolver::Sphere> spheres;
    for (int i = 0; i < 150; ++i)
        spheres.push_back(Moving({u(rng) * 3, u(rng) * 3, u(rng) * 3}, {}, 0.2f + 0.2f * (i % 3)));
    ParticleSolver solver;
    // The sweep keeps its order between calls: shuffle the spheres around and compare each time.
    for (int step = 0; step < 6; ++step) {
        // Even steps throw the spheres up to 1.5 along each axis and odd steps nudge them by at
        // most 0.05, so the kept order is tried both badly scrambled and nearly right.
        for (auto& s : spheres)
            s.position += Vector3(u(rng), u(rng), u(rng)) * (step % 2 ? 0.05f : 1.5f);
        solver.FindPairs(spheres);
        std::vector<int> island = solver.Islands(spheres);
        // The reference tests all 150 * 149 / 2 = 11175 pairs directly. Pairs count as near up to
        // breakingDistance beyond touching, so a small gap still joins two spheres.
        std::set<std::pair<int, int>> expected;
        for (int a = 0; a < int(spheres.size()); ++a)
            for (int b = a + 1; b < int(spheres.size()); ++b)
                if (glm::length(spheres[a].position - spheres[b].position) <=
                    spheres[a].radius + spheres[b].radius + solver.settings.breakingDistance)
                    expected.insert({a, b});
        // The solver's pairs are compared through the islands: a missed pair shows up when it
        // leaves two near spheres in different groups.
        for (const auto& [a, b] : expected)
            EXPECT_EQ(island[a], island[b]) << "step " << step << ": " << a << " and " << b;
        // One island holding everything would pass the check above, so more than one is required.
        std::set<int> groups(island.begin(), island.end());
        EXPECT_GT(groups.size(), 1u);
        // Every island is connected by near pairs: a group with a member no pair reaches is a fault.
        for (int i = 0; i < int(spheres.size()); ++i) {
            bool alone = std::count(island.begin(), island.end(), island[i]) == 1;
            bool paired = std::any_of(expected.begin(), expected.end(),
                                      [i](const auto& p) { return p.first == i || p.second == i; });
            EXPECT_EQ(alone, !paired) << "sphere " << i;
        }
    }
}

TEST(ParticleSolver, ApproachingSpheresStopWithoutBouncingAndSeparatingOnesAreLeftAlone) {
    ParticleSolver solver;
    // Touching, closing at 2 units/s: the contact takes all of the closing speed, no more.
    std::vector<ParticleSolver::Sphere> spheres{Moving({0, 0, 0}, {1, 0, 0}), Moving({1, 0, 0}, {-1, 0, 0})};
    std::vector<Vector3> push;
    solver.FindPairs(spheres);
    solver.Solve(spheres, 0.02f, push);
    EXPECT_NEAR(spheres[0].velocity.x, 0, 1e-5f);
    EXPECT_NEAR(spheres[1].velocity.x, 0, 1e-5f);
    // Touching but moving apart: a contact never pulls.
    spheres = {Moving({0, 0, 0}, {-1, 0, 0}), Moving({1, 0, 0}, {1, 0, 0})};
    // Indices 0 and 1 now stand for new spheres, and impulses remembered from the closing pair
    // must not act on them.
    solver.Forget();
    solver.FindPairs(spheres);
    solver.Solve(spheres, 0.02f, push);
    EXPECT_FLOAT_EQ(spheres[0].velocity.x, -1);
    EXPECT_FLOAT_EQ(spheres[1].velocity.x, 1);
}

TEST(ParticleSolver, OverlapIsPushedOutWithoutAddingVelocity) {
    ParticleSolver solver;
    // Overlapping by 0.2 at rest: the push separates them, the velocities stay zero.
    std::vector<ParticleSolver::Sphere> spheres{Moving({0, 0, 0}), Moving({0.8f, 0, 0})};
    std::vector<Vector3> push;
    solver.FindPairs(spheres);
    solver.Solve(spheres, 0.02f, push);
    EXPECT_EQ(spheres[0].velocity, Vector3(0));
    EXPECT_EQ(spheres[1].velocity, Vector3(0));
    // The push is a speed, so it takes the 0.02 step to turn it into a distance. The spheres
    // overlap by 0.5 + 0.5 - 0.8 = 0.2, and one step mends only the share erp of that.
    const float parting = (push[1].x - push[0].x) * 0.02f;
    EXPECT_NEAR(parting, 0.2f * solver.settings.erp, 1e-5f);
    EXPECT_NEAR(push[0].x, -push[1].x, 1e-6f); // equal masses share it
}

TEST(ParticleSolver, FrozenStaticAndNonRespondingSpheresTakeNoImpulse) {
    ParticleSolver solver;
    std::vector<Vector3> push;
    struct Case {
        const char* name;
        ParticleSolver::Sphere other;
        float expectedVelocity; // of the moving sphere after running into `other`
    };
    // Still flagged as moving, but with no inverse mass on any axis it acts as infinitely heavy
    // and stops the runner like a static sphere.
    ParticleSolver::Sphere frozen = Moving({1, 0, 0});
    frozen.inverseMassAxes = Vector3(0);
    ParticleSolver::Sphere trigger = Moving({1, 0, 0});
    // The overlap is found but not answered, so the runner keeps its speed of 1.
    trigger.responds = false;
    const Case cases[] = {
        {"static", Fixed({1, 0, 0}), 0},
        {"frozen", frozen, 0},
        {"trigger", trigger, 1},
    };
    for (const Case& c : cases) {
        std::vector<ParticleSolver::Sphere> spheres{Moving({0, 0, 0}, {1, 0, 0}), c.other};
        solver.Forget();
        solver.FindPairs(spheres);
        solver.Solve(spheres, 0.02f, push);
        EXPECT_NEAR(spheres[0].velocity.x, c.expectedVelocity, 1e-5f) << c.name;
        EXPECT_EQ(spheres[1].velocity, c.other.velocity) << c.name;
        EXPECT_EQ(push[1], Vector3(0)) << c.name;
    }
}

TEST(ParticleSolver, StaticSpheresJoinNoIslandAndSleepingOnesDoNotMove) {
    ParticleSolver solver;
    ParticleSolver::Sphere sleeper = Moving({1, 0, 0});
    sleeper.moves = false;
    sleeper.sleeping = true;
    // a - wall - b: the wall touches both but joins neither; the sleeper touches b.
    std::vector<ParticleSolver::Sphere> spheres{Moving({-1, 0, 0}, {1, 0, 0}), Fixed({0, 0, 0}),
                                                Moving({1, 0, 1}, {0, 0, -1}), sleeper};
    solver.FindPairs(spheres);
    const std::vector<int>& island = solver.Islands(spheres);
    EXPECT_EQ(island[1], -1);
    // Both are exactly 1 from the wall but about 2.24 from each other, so only the wall could have
    // linked them.
    EXPECT_NE(island[0], island[2]);
    EXPECT_EQ(island[2], island[3]);
    std::vector<Vector3> push;
    solver.Solve(spheres, 0.02f, push);
    // Sphere 2 runs into the sleeper at speed 1, yet Solve gives the sleeper neither velocity nor
    // push.
    EXPECT_EQ(spheres[3].velocity, Vector3(0));
    EXPECT_EQ(push[3], Vector3(0));
}

TEST(ParticleSolver, AStackComesToRestWithFewIterationsByRememberingItsImpulses) {
    // Five spheres pressed onto a fixed one by a steady push, one iteration a step: only contacts
    // warm-started from the last step carry the weight down the stack.
    auto restingSpeed = [](float warmstart) {
        ParticleSolver solver;
        solver.settings.iterations = 1;
        solver.settings.warmstart = warmstart;
        std::vector<ParticleSolver::Sphere> spheres{Fixed({0, 0, 0})};
        for (int i = 1; i <= 5; ++i)
            spheres.push_back(Moving({0, float(i), 0}));
        std::vector<Vector3> push;
        float speed = 0;
        for (int step = 0; step < 60; ++step) {
            // Every sphere gains 0.2 downwards a step, so the lowest contact has to hold 5 * 0.2 =
            // 1 each time, more than a single iteration from zero can pass down.
            for (size_t i = 1; i < spheres.size(); ++i)
                spheres[i].velocity.y -= 0.2f;
            solver.FindPairs(spheres);
            solver.Solve(spheres, 0.02f, push);
            speed = 0;
            for (size_t i = 1; i < spheres.size(); ++i) {
                // The push moves the sphere for this step only and is never added to its velocity,
                // so mending overlap leaves no speed behind. The speed is reset each step, so the
                // result is the fastest sphere of the last step.
                spheres[i].position += (spheres[i].velocity + push[i]) * 0.02f;
                speed = std::max(speed, std::abs(spheres[i].velocity.y));
            }
        }
        return speed;
    };
    EXPECT_LT(restingSpeed(1.0f), 0.01f);
    // The same stack without warm starting must stay restless, which shows that the remembered
    // impulses make the difference.
    EXPECT_GT(restingSpeed(0.0f), 0.05f);
}

} // namespace
