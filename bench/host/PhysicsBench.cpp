// One physics step of eight nuclei of 236 particles each (element 118), one island per atom: settled,
// and kept busy by pulses.
#include "host/Loop.h"
#include "host/Time.h"
#include "host/Transform.h"
#include "host/World.h"
#include "host/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Eight nuclei pulled to their centres; with pulse > 0, every nucleus is pushed outwards (as a tap
// does) once every `pulse` steps, so most steps are spent regathering a ball rather than resting.
void EightNuclei(benchmark::State& state, int pulse) {
    Host::World::Reset();
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<Host::Rigidbody*> bodies;
    for (int a = 0; a < 8; ++a) {
        auto* atom = Host::SceneObject::Create("atom");
        atom->transform()->setPosition({a * 0.5f, 0, 1});
        atom->AddComponent<Host::PhysicsIsland>();
        for (int i = 0; i < 236; ++i) {
            Host::Vector3 v;
            do
                v = {u(rng), u(rng), u(rng)};
            while (glm::length(v) > 1);
            auto* o = Host::SceneObject::Create("p", atom);
            o->transform()->setLocalPosition(v * 0.1f);
            o->AddComponent<Host::SphereCollider>()->radius = 0.0137f;
            auto* b = o->AddComponent<Host::Rigidbody>();
            b->mass = 0.1f;
            b->drag = 30;
            b->useGravity = false;
            bodies.push_back(b);
        }
    }
    Host::Time::deltaTime = 1.0f / 60; // the frame the pull is added in
    auto pull = [&] {
        for (auto* b : bodies)
            b->AddForce((b->transform()->localPosition()) * (-100.0f / 60.0f), Host::ForceMode::Force);
    };
    auto push = [&] {
        for (auto* b : bodies)
            b->AddForce(b->transform()->localPosition() * 150.0f);
    };
    for (int i = 0; i < 200; ++i) {
        pull();
        Host::Physics::Step(0.02f);
    }
    int step = 0;
    for (auto _ : state) {
        pull();
        if (pulse > 0 && step++ % pulse == 0) push();
        Host::Physics::Step(0.02f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * bodies.size());
    Host::World::Reset();
}

void BM_PhysicsStepEightNuclei(benchmark::State& state) {
    EightNuclei(state, 0);
}
void BM_PhysicsStepEightNucleiPulsed(benchmark::State& state) {
    EightNuclei(state, 50);
}
BENCHMARK(BM_PhysicsStepEightNuclei)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsStepEightNucleiPulsed)->Unit(benchmark::kMillisecond);

} // namespace
