// One frame of a flock: the CPU path (steering pass and every boid's integration) for 1,000 boids,
// and one dispatch of the boid kernel on OpenGL and on its C++ twin for 1,000 to 65,536 boids. The
// kernel's flocks keep one density (home sphere radius grows with the cube root of the count), so a
// cost that stays near linear shows the neighbour grid at work.
#include "flocking/BoidEmitter.h"
#include "tests/support/FlockKernelRun.h"

#include "host/Loop.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "host/Transform.h"
#include "host/World.h"
#include "host/gl/GLContext.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace Host;
using Halcyra::AI::BoidBase;
using Halcyra::AI::BoidEmitter;

void CpuPath(benchmark::State& state) {
    World::Reset();
    const int count = static_cast<int>(state.range(0));
    auto* boid = SceneObject::CreateDetached("Boid");
    boid->AddComponent<SphereCollider>()->radius = 0.01f;
    auto* templ = boid->AddComponent<BoidBase>();
    auto* object = SceneObject::Create("Flock");
    object->AddComponent<SphereCollider>();
    auto* emitter = object->AddComponent<BoidEmitter>();
    emitter->BoidTemplate = templ;
    emitter->DesiredBoidCount = count;
    emitter->PreferGPUProcessing = false;
    auto* target = SceneObject::Create("Target");
    target->transform()->setPosition({1, 0, 0});
    emitter->ChaseTargets.emplace_back(target->transform());
    Loop::RunFrame(1.0f / 60.0f);
    for (int i = 0; i < 30; ++i)
        Loop::RunFrame(1.0f / 60.0f);
    Time::deltaTime = 1.0f / 60.0f;
    for (auto _ : state) {
        emitter->UpdateBoidPositionCPU();
        for (const auto& member : emitter->BoidMembers)
            member->UpdateBoidPositionCPU();
    }
    state.counters["boids"] = static_cast<double>(emitter->BoidMembers.size());
    World::Reset();
}
BENCHMARK(CpuPath)->Arg(1000)->Unit(benchmark::kMicrosecond);

void KernelStep(benchmark::State& state, ComputeBackend::Kind backend) {
    if (backend == ComputeBackend::Gl && !GLContext::Available()) {
        state.SkipWithError(("no OpenGL context: " + GLContext::LastError()).c_str());
        return;
    }
    const int count = static_cast<int>(state.range(0));
    // One density at every count: the home sphere grows with the cube root of the flock.
    FlockTest::KernelRun::Setup setup;
    setup.params = {0.5f, 0.5f, 1.0f, 1.0f, 0, 0, 0, 1.5f * std::cbrt(static_cast<float>(count) / 1000.0f)};
    setup.flock = {0, 0, 1, 0, 0, 0, 0, 0.1f, 1, 0.1f, 0, 0.1f, 0.5f, 0.5f, 0.5f};
    setup.obstacles = {{0, -1, 0, 0.5f}};
    setup.neighbourRadius = 0.25f;
    FlockTest::KernelRun run(backend, count, setup);
    if (!run.shader) {
        state.SkipWithError("BoidCompute does not load");
        return;
    }
    int frame = 0;
    auto step = [&] {
        run.Step(frame++);
        benchmark::DoNotOptimize(run.First()); // waits for the dispatch
    };
    for (int i = 0; i < 30; ++i) // scatter, then let the flock gather
        step();
    for (auto _ : state)
        step();
    state.counters["boids"] = count;
    state.counters["ns/boid"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(KernelStep, gl, ComputeBackend::Gl)
    ->Arg(1000)
    ->Arg(16384)
    ->Arg(65536)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(KernelStep, cpu, ComputeBackend::Cpu)
    ->Arg(1000)
    ->Arg(16384)
    ->Arg(65536)
    ->Unit(benchmark::kMillisecond);

} // namespace
