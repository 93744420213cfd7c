// One electron-kernel frame for eight atoms of element 118 (944 electrons): the dispatch and the
// read-back of all 944 matrices, on the CPU and on OpenGL, in both display modes. Also the shader load.
#include "host/gl/GLContext.h"
#include "host/gpu/ComputeBuffer.h"
#include "host/gpu/ComputeShader.h"
#include "host/gpu/kernels/ElectronKernel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace Host;
using ElectronKernel::Electron;
using ElectronKernel::Orbit;

// Feeds the kernel tables of electrons and orbits and times its frames. FillTables links the two
// tables both ways: an orbit stores where its electrons start and how many there are, and an
// electron stores the index of its orbit. ElectronFrame uploads both once and binds five buffers;
// each iteration then sets the time inputs, dispatches and reads the transforms back. The wrappers
// below it choose backend and display mode. Table, buffers and dispatch must agree on 8 x 118 =
// 944 electrons.
constexpr int MAX_PARTICLES = 944;
// Seven shells for each of eight atoms, which is the number of rows FillTables adds.
constexpr int MAX_ORBITS = 56;

void FillTables(std::vector<Electron>& electrons, std::vector<Orbit>& orbits) {
    // These sum to 118, so eight atoms exactly fill MAX_PARTICLES. A change here must be carried
    // over to that constant.
    const int shells[] = {2, 8, 18, 32, 32, 18, 8};
    const float nucleus = 0.02f * std::cbrt(118.0f);
    for (int atom = 0; atom < 8; ++atom) {
        for (int i = 0; i < 7; ++i) {
            Orbit o{};
            // The start is read before this shell's electrons are added. Atom 0's third shell
            // starts at 2 + 8 = 10, and atom 1's first shell starts at 118 and is orbit 7.
            o.start = static_cast<int>(electrons.size());
            o.count = shells[i];
            // The nucleus term is about 0.098, so the radii run from about 0.128 to 0.488 in steps
            // of 0.06. With centres 1.2 apart, the orbits of neighbouring atoms do not overlap.
            o.radius = nucleus + 0.03125f - 0.00125f + static_cast<float>(i) * 0.06f;
            o.center[0] = static_cast<float>(atom) * 1.2f;
            o.center[2] = 2.0f;
            o.atomicNumber = 118;
            // The orbit is pushed after its electrons, so the table's current size is already the
            // index it will get.
            for (int e = 0; e < shells[i]; ++e)
                electrons.push_back(Electron{static_cast<int>(orbits.size()), {}, 0, {}});
            orbits.push_back(o);
        }
    }
}

void ElectronFrame(benchmark::State& state, ComputeBackend::Kind backend, bool cloud) {
    if (backend == ComputeBackend::Gl && !GLContext::Available()) {
        state.SkipWithError(("no OpenGL context: " + GLContext::LastError()).c_str());
        return;
    }
    auto shader = ComputeShader::Load("ElectronCompute", backend);
    if (!shader) {
        state.SkipWithError("ElectronCompute does not load");
        return;
    }
    int kernel = shader->FindKernel("CSMain");
    ComputeBuffer electrons(MAX_PARTICLES, ElectronKernel::STRIDE_ELECTRON, backend);
    ComputeBuffer transforms(MAX_PARTICLES, ElectronKernel::STRIDE_ELECTRON_TRANSFORM, backend);
    ComputeBuffer orbits(MAX_ORBITS, ElectronKernel::STRIDE_ELECTRON_ORBIT, backend);
    ComputeBuffer trailOffsets(MAX_PARTICLES * ElectronKernel::TRAIL_LENGTH,
                               static_cast<int>(sizeof(glm::vec4)), backend);
    ComputeBuffer trailTransforms(MAX_PARTICLES * ElectronKernel::TRAIL_LENGTH,
                                  ElectronKernel::STRIDE_ELECTRON_TRANSFORM, backend);
    std::vector<Electron> electronData;
    std::vector<Orbit> orbitData;
    FillTables(electronData, orbitData);
    electrons.SetData(std::span<const Electron>(electronData));
    orbits.SetData(std::span<const Orbit>(orbitData));
    shader->SetBuffer(kernel, "electronsBuffer", electrons);
    shader->SetBuffer(kernel, "electronTransformsBuffer", transforms);
    shader->SetBuffer(kernel, "electronOrbitsBuffer", orbits);
    shader->SetBuffer(kernel, "electronTrailOffsetsBuffer", trailOffsets);
    shader->SetBuffer(kernel, "electronTrailTransformsBuffer", trailTransforms);
    shader->SetBool("displayCloud", cloud);
    shader->SetBool("updateQuantum", cloud); // a redraw every frame: the most the schedule asks
    std::vector<glm::mat4> matrices(MAX_PARTICLES);
    int frame = 0;
    for (auto _ : state) {
        shader->SetInt("time", static_cast<int>(static_cast<float>(frame) * 1000.0f));
        // The angle grows by 0.016 radians a frame and wraps at a full turn: frame 392 gives
        // 6.272, and frame 393 gives 6.288 - 6.283, about 0.005.
        shader->SetFloat("angle", std::fmod(static_cast<float>(frame) * 0.016f, 6.2831855f));
        shader->Dispatch(kernel, MAX_PARTICLES, 1, 1);
        // Copying to host memory needs the dispatch's results, so GPU work on them cannot slip out
        // of the timed iteration.
        transforms.GetData(std::span<glm::mat4>(matrices));
        benchmark::DoNotOptimize(matrices.data());
        benchmark::ClobberMemory();
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * MAX_PARTICLES);
}

void BM_ElectronKernelCpuBohr(benchmark::State& s) {
    ElectronFrame(s, ComputeBackend::Cpu, false);
}
void BM_ElectronKernelCpuQuantum(benchmark::State& s) {
    ElectronFrame(s, ComputeBackend::Cpu, true);
}
void BM_ElectronKernelGLBohr(benchmark::State& s) {
    ElectronFrame(s, ComputeBackend::Gl, false);
}
void BM_ElectronKernelGLQuantum(benchmark::State& s) {
    ElectronFrame(s, ComputeBackend::Gl, true);
}
BENCHMARK(BM_ElectronKernelCpuBohr)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ElectronKernelCpuQuantum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ElectronKernelGLBohr)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ElectronKernelGLQuantum)->Unit(benchmark::kMicrosecond);

// Building the GLSL kernel: what start-up pays once.
void BM_ElectronKernelGLLoad(benchmark::State& state) {
    if (!GLContext::Available()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeShader::Load("ElectronCompute", ComputeBackend::Gl));
}
// The fixed count keeps the library from adding iterations to fill its minimum running time.
BENCHMARK(BM_ElectronKernelGLLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
