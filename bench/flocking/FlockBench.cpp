// One frame of a flock: the CPU path (steering pass and every boid's integration) for 1,000 boids,
// and one dispatch of the boid kernel on OpenGL and on its C++ twin for 1,000 to 65,536 boids. The
// kernel's flocks keep one density (home sphere radius grows with the cube root of the count), so a
// cost that stays near linear shows the neighbour grid at work.
#include "flocking/BoidEmitter.h"
#include "flocking/FlockKernel.h"

#include "host/Loop.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "host/Transform.h"
#include "host/World.h"
#include "host/gl/GLContext.h"
#include "host/render/Texture.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace Host;
namespace FK = Halcyra::AI::FlockKernel;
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
    auto shader = ComputeShader::Load(FK::SHADER, backend);
    if (!shader) {
        state.SkipWithError("BoidCompute does not load");
        return;
    }
    int kernel = shader->FindKernel(FK::KERNEL);
    const int side = BoidEmitter::PositionTextureSide(count);
    const int grid = FK::GridSizeFor(count);
    ComputeBuffer params(1, sizeof(FK::Params), backend), flock(1, sizeof(FK::FlockParams), backend),
        targets(1, sizeof(FK::Sphere), backend), obstacles(1, sizeof(FK::Sphere), backend),
        data(count, sizeof(FK::Boid), backend), cells(grid * FK::GRID_COPIES, 4, backend),
        links(count * FK::GRID_COPIES, sizeof(FK::GridLink), backend);
    RenderTexture positions(side, side, 0, RenderTextureFormat::ARGBFloat);
    positions.enableRandomWrite = true;
    const float radius = 1.5f * std::cbrt(static_cast<float>(count) / 1000.0f);
    FK::Params p{0.5f, 0.5f, 1.0f, 1.0f, 0, 0, 0, radius};
    FK::FlockParams f{0, 0, 1, 0, 0, 0, 0, 0.1f, 1, 0.1f, 0, 0.1f, 0.5f, 0.5f, 0.5f};
    FK::Sphere rock{0, -1, 0, 0.5f};
    params.SetData(std::span<const FK::Params>(&p, 1));
    flock.SetData(std::span<const FK::FlockParams>(&f, 1));
    obstacles.SetData(std::span<const FK::Sphere>(&rock, 1));
    for (auto [name, buffer] : {std::pair{"params", &params},
                                {"flockParams", &flock},
                                {"chaseTargets", &targets},
                                {"obstacles", &obstacles},
                                {"data", &data},
                                {"gridCells", &cells},
                                {"gridLinks", &links}})
        shader->SetBuffer(kernel, name, *buffer);
    shader->SetTexture(kernel, "positions", positions);
    shader->SetInt("boidCount", count);
    shader->SetInt("textureSide", side);
    shader->SetInt("gridSize", grid);
    shader->SetInt("obstacleCount", 1);
    shader->SetFloat("deltaTime", 1.0f / 60.0f);
    shader->SetFloat("neighbourRadius", 0.25f);
    glm::uvec3 groups = shader->GetKernelThreadGroupSizes(kernel);
    int frame = 0;
    FK::Boid first{};
    auto step = [&] {
        shader->SetInt("frame", frame++);
        shader->Dispatch(kernel, int(groups.x), int(groups.y), int(groups.z));
        data.GetData(std::span<FK::Boid>(&first, 1)); // waits for the dispatch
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
