// The boid kernel: GLSL and its C++ twin agree, it copes with small textures, and the emitter runs the
// flock through it with one instanced draw.
#include "FlockFixture.h"

#include "support/FlockKernelRun.h"

#include "host/gl/GLContext.h"
#include "host/render/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace FlockTest;
using Host::ComputeBackend;

const glm::vec3 TARGET{1.5f, 0.5f, -1.0f};

// The flock the backends are compared on: a target, two rocks, genetic spread, wrapped at 10.
KernelRun::Setup Compared() {
    KernelRun::Setup s;
    s.targets = {{TARGET.x, TARGET.y, TARGET.z, 0.05f}};
    s.obstacles = {{0, -1, 0, 0.6f}, {-1, 0.5f, 0.5f, 0.3f}};
    s.geneticDiversity = 0.5f;
    s.wrap = {0, 0, 0, 10};
    return s;
}

// Averages per boid: speed, distance from the flock's centre, and distance from TARGET.
struct Stats {
    float meanSpeed = 0, spread = 0, targetDistance = 0;
};

Stats Measure(const std::vector<FK::Boid>& boids) {
    glm::vec3 centre(0.0f);
    // The centre needs a pass of its own, because the spread below is measured from the finished
    // mean. The flock must not be empty, as both passes end in a division by its size.
    for (const FK::Boid& b : boids)
        centre += glm::vec3(b.px, b.py, b.pz);
    centre /= float(boids.size());
    Stats s;
    for (const FK::Boid& b : boids) {
        glm::vec3 p(b.px, b.py, b.pz);
        s.meanSpeed += glm::length(glm::vec3(b.vx, b.vy, b.vz));
        s.spread += glm::length(p - centre);
        s.targetDistance += glm::length(p - TARGET);
    }
    float n = float(boids.size());
    return {s.meanSpeed / n, s.spread / n, s.targetDistance / n};
}

bool HaveGL() {
    return Host::GLContext::Main() != nullptr;
}

TEST(FlockKernel, BothBackendsTakeTheSameStepFromTheSameState) {
    if (!HaveGL()) GTEST_SKIP() << "no OpenGL context: " << Host::GLContext::LastError();
    KernelRun cpu(ComputeBackend::Cpu, 1000, Compared()), gl(ComputeBackend::Gl, 1000, Compared());
    ASSERT_TRUE(cpu.shader && gl.shader);
    // Comparing after each frame shows whether the backends part ways in the scatter or in the
    // steering.
    for (int frame = 0; frame < 2; ++frame) { // frame 0 scatters the flock, frame 1 steers it
        cpu.Step(frame);
        gl.Step(frame);
        auto a = cpu.Boids();
        auto b = gl.Boids();
        float worst = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            // Walks six floats starting at px, so the three position and three velocity values
            // must lie next to each other in the struct.
            const float* x = &a[i].px;
            const float* y = &b[i].px;
            for (int k = 0; k < 6; ++k)
                worst = std::max(worst, std::abs(x[k] - y[k]));
        }
        EXPECT_LT(worst, 1e-4f) << "frame " << frame;
        auto ta = cpu.Texels();
        auto tb = gl.Texels();
        ASSERT_EQ(ta.size(), tb.size());
        for (std::size_t i = 0; i < ta.size(); ++i)
            ASSERT_LT(glm::length(ta[i] - tb[i]), 1e-4f) << "texel " << i << " frame " << frame;
    }
}

TEST(FlockKernel, BothBackendsFlockAlikeOverAThousandSteps) {
    if (!HaveGL()) GTEST_SKIP() << "no OpenGL context: " << Host::GLContext::LastError();
    KernelRun cpu(ComputeBackend::Cpu, 512, Compared()), gl(ComputeBackend::Gl, 512, Compared());
    ASSERT_TRUE(cpu.shader && gl.shader);
    // The comma operator runs the scatter step first and then reads the boids. The loop below
    // starts at frame 1 because frame 0 would scatter the flock again.
    Stats start = Measure((cpu.Step(0), cpu.Boids()));
    gl.Step(0);
    for (int frame = 1; frame <= 1000; ++frame) {
        cpu.Step(frame);
        gl.Step(frame);
    }
    // Small rounding differences can grow over a thousand steps, so single boids are not compared.
    // The flock averages must agree within 5 percent.
    Stats a = Measure(cpu.Boids());
    Stats b = Measure(gl.Boids());
    EXPECT_NEAR(a.meanSpeed, b.meanSpeed, 0.05f * a.meanSpeed);
    EXPECT_NEAR(a.spread, b.spread, 0.05f * a.spread);
    EXPECT_NEAR(a.targetDistance, b.targetDistance, 0.05f * a.targetDistance);
    // And the flock still flies and keeps together near its home sphere (radius 2).
    EXPECT_GT(a.meanSpeed, 0.2f);
    EXPECT_LT(a.spread, 4.0f);
    (void)start;
}

TEST(FlockKernel, WritesTheTexelsThereAreAndStillMovesEveryBoid) {
    KernelRun run(ComputeBackend::Cpu, 20, Compared(), 4); // 16 texels for 20 boids
    ASSERT_TRUE(run.shader);
    run.Step(0);
    auto before = run.Boids();
    run.Step(1);
    auto after = run.Boids();
    auto texels = run.Texels();
    for (int i = 0; i < 20; ++i) {
        // Boids 16 to 19 have no texel, yet they must move like the others.
        EXPECT_NE(before[i].px, after[i].px) << "boid " << i;
        if (i < 16) {
            // Boids fill the texture column by column: i / 4 is the column and i % 4 the row. Boid
            // 6 is in column 1, row 2, so its texel is 2 * 4 + 1 = 9.
            glm::vec4 t = texels[static_cast<std::size_t>((i % 4) * 4 + i / 4)];
            EXPECT_EQ(t, glm::vec4(after[i].px, after[i].py, after[i].pz, 1.0f)) << "boid " << i;
        }
    }
}

TEST(FlockKernel, EmitterRunsTheFlockInTheKernelAndDrawsItOnce) {
    // Uses the C++ kernel, so this test needs no OpenGL context and is not skipped.
    ComputeBackend::Select(ComputeBackend::Cpu);
    auto* target = Host::SceneObject::Create("Target");
    target->transform()->setPosition({3, 0, 0});
    auto* emitter = MakeEmitter("Swarm", MakeBoidTemplate(), 100);
    emitter->PreferGPUProcessing = true;
    emitter->computeShader = Host::ComputeShader::Load(FK::SHADER);
    emitter->ChaseTargets.emplace_back(target->transform());
    RunFrames(1);
    ASSERT_TRUE(emitter->isUsingGPU());
    ASSERT_TRUE(emitter->PositionTex);
    // 100 boids get a texture of side 11, as PositionTextureSide gives.
    EXPECT_EQ(emitter->PositionTex->width(), 11);
    ASSERT_EQ(emitter->BoidMembers.size(), 100u);
    auto* member = emitter->BoidMembers[23].get();
    EXPECT_FALSE(member->renderer()->enabled()); // the emitter draws the flock
    EXPECT_EQ(member->renderer()->sharedMaterial()->GetFloat("_FromPositionTex"), 1.0f)
        << "the material places the boids from the position texture";
    Host::Vector4 coordinate = member->propertyBlock().GetVector("_PosCoordinate");
    // Boid 23 is in column 23 / 11 = 2 and row 23 % 11 = 1, each divided by the side of 11.
    EXPECT_FLOAT_EQ(coordinate.x, 2.0f / 11.0f);
    EXPECT_FLOAT_EQ(coordinate.y, 1.0f / 11.0f);

    // Drops the draws queued so far, so that the count below covers one frame only.
    Host::Graphics::ClearQueue();
    RunFrames(1);
    ASSERT_EQ(Host::Graphics::queued().size(), 1u);
    EXPECT_EQ(Host::Graphics::queued()[0].instances.size(), 100u);
    // The instance matrix carries the boid's texture coordinate in an element that a plain
    // placement leaves at 0.
    EXPECT_EQ(Host::Graphics::queued()[0].instances[23][0][3], coordinate.x);

    std::vector<FK::Boid> boids(100);
    // Copies the boids back from the kernel's buffer and returns their mean distance to the point.
    // The members' transforms cannot be used for this, as they do not follow the flock.
    auto distanceTo = [&](glm::vec3 to) {
        emitter->BoidData->GetData(std::span<FK::Boid>(boids));
        float d = 0;
        for (const FK::Boid& b : boids)
            d += glm::length(glm::vec3(b.px, b.py, b.pz) - to);
        return d / 100.0f;
    };
    float before = distanceTo({3, 0, 0});
    // Five simulated seconds, after which the flock must be on average more than 1 closer to the
    // target.
    RunFrames(300);
    EXPECT_LT(distanceTo({3, 0, 0}), before - 1.0f);
    EXPECT_EQ(member->transform()->position(), Host::Vector3(0.0f)); // members stand still

    // Disabling the emitter must release both the boid buffer and the position texture.
    emitter->setEnabled(false);
    EXPECT_FALSE(emitter->BoidData);
    EXPECT_FALSE(emitter->PositionTex);
}

} // namespace
