// The GLSL kernel and its C++ twin, run through ComputeShader on the same tables, must agree.
#include "ElectronTables.h"

#include "host/gl/GLContext.h"
#include "host/gpu/ComputeBuffer.h"
#include "host/gpu/ComputeShader.h"

#include "host/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace Host;
using ElectronKernel::Electron;
using ElectronKernel::Orbit;

constexpr int MAX_PARTICLES = 944;
constexpr int MAX_ORBITS = 56;

constexpr int TRAILS = MAX_PARTICLES * ElectronKernel::TRAIL_LENGTH;

// One backend's shader and its tables (the afterglow's two included), bound as the electron computer
// binds them.
struct KernelRun {
    std::shared_ptr<ComputeShader> shader;
    int kernel = -1;
    ComputeBuffer electrons;
    ComputeBuffer transforms;
    ComputeBuffer orbits;
    ComputeBuffer trailOffsets;
    ComputeBuffer trailTransforms;

    explicit KernelRun(ComputeBackend::Kind backend)
        : shader(ComputeShader::Load("ElectronCompute", backend)),
          electrons(MAX_PARTICLES, ElectronKernel::STRIDE_ELECTRON, backend),
          transforms(MAX_PARTICLES, ElectronKernel::STRIDE_ELECTRON_TRANSFORM, backend),
          orbits(MAX_ORBITS, ElectronKernel::STRIDE_ELECTRON_ORBIT, backend),
          trailOffsets(TRAILS, static_cast<int>(sizeof(glm::vec4)), backend),
          trailTransforms(TRAILS, ElectronKernel::STRIDE_ELECTRON_TRANSFORM, backend) {
        if (!shader) return;
        kernel = shader->FindKernel("CSMain");
        shader->SetBuffer(kernel, "electronsBuffer", electrons);
        shader->SetBuffer(kernel, "electronTransformsBuffer", transforms);
        shader->SetBuffer(kernel, "electronOrbitsBuffer", orbits);
        shader->SetBuffer(kernel, "electronTrailOffsetsBuffer", trailOffsets);
        shader->SetBuffer(kernel, "electronTrailTransformsBuffer", trailTransforms);
        const std::vector<glm::vec4> none(TRAILS, glm::vec4(0.0f));
        trailOffsets.SetData(std::span<const glm::vec4>(none));
    }

    void Upload(ElectronTables tables) {
        tables.electrons.resize(MAX_PARTICLES);
        tables.orbits.resize(MAX_ORBITS);
        electrons.SetData(std::span<const Electron>(tables.electrons));
        orbits.SetData(std::span<const Orbit>(tables.orbits));
    }

    std::vector<glm::mat4> Frame(int count, bool cloud, bool update, int time, float angle) {
        shader->SetBool("displayCloud", cloud);
        if (cloud) shader->SetBool("updateQuantum", update);
        shader->SetInt("time", time);
        shader->SetFloat("angle", angle);
        shader->Dispatch(kernel, count, 1, 1);
        std::vector<glm::mat4> out(MAX_PARTICLES);
        transforms.GetData(std::span<glm::mat4>(out));
        return out;
    }

    std::vector<glm::mat4> Trails() const {
        std::vector<glm::mat4> out(TRAILS);
        trailTransforms.GetData(std::span<glm::mat4>(out));
        return out;
    }

    std::vector<Electron> State() const {
        std::vector<Electron> out(MAX_PARTICLES);
        electrons.GetData(std::span<Electron>(out));
        return out;
    }
};

float MaxDifference(const glm::mat4& a, const glm::mat4& b) {
    float worst = 0;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            worst = std::max(worst, std::abs(a[c][r] - b[c][r]));
    return worst;
}

TEST(ElectronKernelGL, BothBackendsWriteTheSameMatricesFrameAfterFrame) {
    if (!GLContext::Available()) GTEST_SKIP() << "no OpenGL context: " << GLContext::LastError();
    LogCapture log;
    ElectronTables tables;
    // Every kind of shell: s to f subshells, filling exceptions, a full seventh shell, a lone electron.
    const TestAtom atoms[] = {{118, {0.0f, 0.0f, 1.0f}}, {92, {0.7f, 0.1f, 1.2f}},  {64, {-0.6f, 0.0f, 0.8f}},
                              {118, {0.1f, 0.8f, 1.5f}}, {29, {0.0f, -0.5f, 0.9f}}, {24, {1.2f, 0.3f, 2.0f}},
                              {1, {-0.3f, -0.3f, 0.5f}}, {118, {-1.0f, 0.5f, 1.1f}}};
    for (const TestAtom& atom : atoms)
        tables.Add(atom);
    const int count = static_cast<int>(tables.electrons.size());
    ASSERT_LE(count, MAX_PARTICLES);

    KernelRun gl(ComputeBackend::Gl);
    KernelRun cpu(ComputeBackend::Cpu);
    ASSERT_TRUE(gl.shader && cpu.shader);
    gl.Upload(tables);
    cpu.Upload(tables);

    float worst = 0;
    int drawn = 0;
    for (int frame = 0; frame < 150; ++frame) {
        // Bohr first, then the cloud with a redraw every third frame, then Bohr again.
        bool cloud = frame >= 30 && frame < 120;
        bool update = cloud && frame % 3 == 1; // not on the first cloud frame, which draws anyway
        drawn += update;
        int time = static_cast<int>(static_cast<float>(frame) * 1000.0f);
        float angle = std::fmod(static_cast<float>(frame) * 0.05f, 6.2831855f);
        std::vector<glm::mat4> a = gl.Frame(count, cloud, update, time, angle);
        std::vector<glm::mat4> b = cpu.Frame(count, cloud, update, time, angle);
        for (int x = 0; x < count; ++x) {
            float d = MaxDifference(a[x], b[x]);
            worst = std::max(worst, d);
            ASSERT_LE(d, 1e-4f) << "frame " << frame << " electron " << x;
        }
        if (!cloud) continue;
        // The afterglow: the same dots, as many as redraws so far (the newest is the electron itself).
        std::vector<glm::mat4> ta = gl.Trails(), tb = cpu.Trails();
        int dots = 0;
        for (int i = 0; i < count * ElectronKernel::TRAIL_LENGTH; ++i) {
            float d = MaxDifference(ta[i], tb[i]);
            worst = std::max(worst, d);
            ASSERT_LE(d, 1e-4f) << "frame " << frame << " dot " << i;
            dots += ta[i][3][3] != 0.0f;
        }
        EXPECT_EQ(dots, count * std::min(drawn, ElectronKernel::TRAIL_LENGTH - 1)) << "frame " << frame;
    }
    std::vector<Electron> sa = gl.State();
    std::vector<Electron> sb = cpu.State();
    for (int x = 0; x < count; ++x) {
        EXPECT_EQ(sa[x].initialized, 2);
        EXPECT_EQ(sa[x].initialized, sb[x].initialized);
        EXPECT_EQ(std::memcmp(sa[x].dummy, sb[x].dummy, sizeof sa[x].dummy), 0) << "electron " << x;
    }
    EXPECT_EQ(sa[0].dummy[1], static_cast<float>(drawn + 1)); // drawn on the first cloud frame too
    EXPECT_TRUE(log.Texts(LogType::Error).empty());
    RecordProperty("maxDifference", std::to_string(worst));
    std::printf("largest difference between the backends: %g\n", worst);
}

} // namespace
