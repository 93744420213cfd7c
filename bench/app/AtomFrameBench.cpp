// One headless frame of the atom scene with eight atoms of element 118 (944 electrons, 1888 nucleus
// particles), on the CPU kernel and on the GL kernel, against the same frame's bare physics step.
//
// The scene is the app's own (content/scenes/Main.json and the atom templates) on the null renderer,
// so a frame is the whole CPU side: scene tick (dispatch, read-back, draw list; every nucleus pull),
// one 0.02 s physics step, the pipeline's culling and sorting. Frames last 0.02 s so each holds
// exactly one physics step.
#include "app/scene/AtomComputer.h"
#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "app/scene/PreferenceManager.h"
#include "app/scene/PreferenceManager.h"
#include "host/Log.h"
#include "host/Loop.h"
#include "host/Resources.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "host/Time.h"
#include "host/Transform.h"
#include "host/World.h"
#include "host/gl/GLContext.h"
#include "host/gpu/ComputeBackend.h"
#include "host/physics/Physics.h"
#include "host/render/RenderPipeline.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float FRAME = 0.02f;

// The app's scene with eight standing atoms of element 118, settled; false when it cannot be made.
bool BuildScene(Host::ComputeBackend::Kind kernel, benchmark::State& state) {
    Host::World::Reset();
    Host::Log::SetEcho(false);
    Host::ComputeBackend::Select(kernel);
    if (kernel == Host::ComputeBackend::Gl && !Host::GLContext::Available()) {
        state.SkipWithError("no OpenGL context");
        return false;
    }
    for (const char* file : {"scenes/AtomTemplates.json", "scenes/Main.json"}) {
        auto path = Host::Resources::Find(file);
        bool main = std::string(file) == "scenes/Main.json";
        if (!path || !Host::SceneFile::Load(path->string(), main ? Host::SceneFile::Mode::Single
                                                                 : Host::SceneFile::Mode::Additive)) {
            state.SkipWithError("the scene did not load");
            return false;
        }
    }
    Host::RenderPipeline::Install();
    auto* oganesson = Host::Templates::Find("118-Oganesson")->GetComponent<AtomController>();
    for (int i = 0; i < AtomManager::MAX_ATOMS; ++i) {
        AtomController* atom = Host::Instantiate(oganesson);
        atom->transform()->setPosition({i * 0.7f - 2.4f, 0, 0.8f});
        AtomManager::atoms.emplace_back(atom);
        atom->Initialize(118);
        AtomComputer::Add(atom);
    }
    if (AtomComputer::numElectrons != 944) {
        state.SkipWithError("the atoms were not registered");
        return false;
    }
    for (int i = 0; i < 200; ++i)
        Host::Loop::RunFrame(FRAME);
    return true;
}

void Finish(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations());
    Host::World::Reset();
}

void BM_AtomFrame(benchmark::State& state, Host::ComputeBackend::Kind kernel) {
    if (!BuildScene(kernel, state)) return;
    for (auto _ : state) {
        Host::Loop::RunFrame(FRAME);
        benchmark::ClobberMemory();
    }
    Finish(state);
}

// The same frame in the quantum model with every electron's afterglow full (944 electrons and 29,264
// kept places read back and queued in the one instanced draw).
void BM_AtomFrameQuantum(benchmark::State& state, Host::ComputeBackend::Kind kernel) {
    if (!BuildScene(kernel, state)) return;
    PreferenceManager::SetElectronDisplay(ElectronDisplay::Quantum);
    for (int i = 0; i < 150; ++i)
        Host::Loop::RunFrame(FRAME);
    for (auto _ : state) {
        Host::Loop::RunFrame(FRAME);
        benchmark::ClobberMemory();
    }
    state.counters["instances"] = static_cast<double>(AtomComputer::drawnInstances.size());
    PreferenceManager::SetElectronDisplay(ElectronDisplay::Bohr);
    Finish(state);
}

// The same frame's physics alone: every nucleus pull added, then the one fixed step.
void BM_AtomFramePhysicsStep(benchmark::State& state) {
    if (!BuildScene(Host::ComputeBackend::Cpu, state)) return;
    Host::Time::deltaTime = FRAME;
    for (auto _ : state) {
        for (const auto& atom : AtomManager::GetAtoms())
            atom->SpatialUpdate();
        Host::Physics::Step(FRAME);
        benchmark::ClobberMemory();
    }
    Finish(state);
}

BENCHMARK_CAPTURE(BM_AtomFrame, Cpu, Host::ComputeBackend::Cpu)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_AtomFrame, GL, Host::ComputeBackend::Gl)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_AtomFrameQuantum, Cpu, Host::ComputeBackend::Cpu)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK_CAPTURE(BM_AtomFrameQuantum, GL, Host::ComputeBackend::Gl)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_AtomFramePhysicsStep)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
