// The flock scene as the program opens it: --kernel picks the path of the electron flock, and a
// picture of the swarm around its target once it has gathered.
#include "FlockPath.h"

#include "Display.h"
#include "flocking/FlockFixture.h"
#include "flocking/FlockKernel.h"
#include "host/Loop.h"
#include "host/Resources.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "host/World.h"
#include "host/gpu/ComputeBackend.h"
#include "host/render/GoldenImage.h"
#include "host/render/Renderer.h"
#include "services/ar/TrackedPoseDriver.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Halcyra::AI::BoidEmitter;

struct FlockScene : ::testing::Test {
    std::shared_ptr<FlockTest::ErrorLines> errors;
    std::optional<AtomRoom::Display> display;

    void SetUp() override { Services::Ar::TrackedPoseDriver::defaultProvider.reset(); }
    // The scene ends while the display's context still exists.
    void TearDown() override {
        Host::World::Reset();
        display.reset();
    }

    // A fresh world on the kernel's C++ twin (the same flock on every machine), errors kept.
    void Fresh() {
        Host::World::Reset();
        Host::ComputeBackend::Select(Host::ComputeBackend::Cpu);
        errors = FlockTest::InstallErrorLines();
    }
    bool Load() {
        auto path = Host::Resources::Find("scenes/Flock.json");
        return path && Host::SceneFile::Load(path->string()).parsed;
    }
    BoidEmitter* Emitter(const char* name) {
        Host::SceneObject* object = Host::Scene::Active().Find(name);
        return object ? object->GetComponent<BoidEmitter>() : nullptr;
    }
};

TEST_F(FlockScene, KernelPicksThePathOfTheElectronFlock) {
    struct Case {
        const char* kernel;
        bool onKernel;
        std::size_t electrons;
    };
    for (const Case& c : {Case{"gl", true, 2048}, Case{"cpu", false, 1000}}) {
        Fresh();
        ASSERT_TRUE(Load());
        EXPECT_EQ(AtomRoom::PutFlocksOnPath(c.kernel), c.onKernel ? 0 : 1) << c.kernel;
        Host::Loop::RunFrame(1.0f / 60);
        BoidEmitter* electrons = Emitter("Electron Flock");
        BoidEmitter* birds = Emitter("Bird Flock");
        ASSERT_TRUE(electrons && birds);
        EXPECT_EQ(electrons->isUsingGPU(), c.onKernel) << c.kernel;
        EXPECT_EQ(electrons->BoidMembers.size(), c.electrons) << c.kernel;
        EXPECT_FALSE(birds->isUsingGPU()) << "the birds fly on the CPU path on every setting";
        EXPECT_EQ(birds->BoidMembers.size(), 60u);
        EXPECT_TRUE(errors->errors.empty()) << c.kernel << ": " << errors->errors.front();
    }
}

TEST_F(FlockScene, TheSwarmGathersAroundItsTarget) {
    Fresh();
    display.emplace(true, 360, 640);
    if (!display->drawsPixels()) GTEST_SKIP() << "no OpenGL context";
    ASSERT_TRUE(Load());
    AtomRoom::PutFlocksOnPath("gl");
    // The birds' pass is bounded by wall-clock time; unbounded here, a loaded machine cannot cut it
    // short and change their flight.
    ASSERT_TRUE(Emitter("Bird Flock"));
    Emitter("Bird Flock")->MaxCPUTimeSliceMS = 1e9f;
    // Two seconds undrawn, then one drawn frame.
    Host::Renderer* drawing = &Host::Renderer::Active();
    Host::Renderer::SetActive(nullptr);
    for (int i = 0; i < 239; ++i)
        Host::Loop::RunFrame(1.0f / 60);
    Host::Renderer::SetActive(drawing);
    Host::Loop::RunFrame(1.0f / 60);

    // Most electrons within 30 cm of the target: a swarm, not a thin spread through the room.
    BoidEmitter* electrons = Emitter("Electron Flock");
    ASSERT_TRUE(electrons && electrons->isUsingGPU());
    const Host::Vector3 target = Host::Scene::Active().Find("Chase Target")->transform()->position();
    std::vector<Halcyra::AI::FlockKernel::Boid> boids(electrons->BoidMembers.size());
    electrons->BoidData->GetData(std::span<Halcyra::AI::FlockKernel::Boid>(boids));
    std::size_t near = 0;
    for (const auto& b : boids)
        near += glm::length(Host::Vector3(b.px, b.py, b.pz) - target) < 0.3f;
    EXPECT_GT(near, boids.size() * 8 / 10);

    auto frame = display->ReadFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(MatchesGoldenIn("apps/atomroom/FlockSceneTestFiles", *frame, "flock-swarm"));
}

} // namespace
